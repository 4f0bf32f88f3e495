#pragma once
// The names the screens are registered under.  A lower layer opens a higher
// screen by its name, without including it; each form takes its own name
// from here too, so a name is written once and a misspelt one does not
// compile.  Showing a name that no form is registered under fails loudly
// (see platform/forms.h).
namespace FormName {
inline constexpr char Firstfrm[] = "Firstfrm";
inline constexpr char BASEFRM[] = "BASEFRM";
inline constexpr char frmver[] = "frmver";
inline constexpr char MainFrm[] = "MainFrm";
inline constexpr char FrmSyuuryou[] = "FrmSyuuryou";
inline constexpr char namesel[] = "namesel";
inline constexpr char seisekitime1[] = "seisekitime1";
inline constexpr char FrmData[] = "FrmData";
inline constexpr char FrmTimeData[] = "FrmTimeData";
inline constexpr char FormPrint0[] = "FormPrint0";
inline constexpr char frmPrint[] = "frmPrint";
}
