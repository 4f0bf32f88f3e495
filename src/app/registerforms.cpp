/*
 * registerForms binds each screen's kName to a factory that builds it with new, so Forms can
 * create a screen from its name alone; main calls it before loading the first form.
 */
#include "registerforms.h"

#include "drill/frmsyuuryou.h"
#include "drill/mainfrm.h"
#include "foundation/basefrm.h"
#include "foundation/firstfrm.h"
#include "foundation/frmver.h"
#include "platform/forms.h"
#include "printing/formprint0.h"
#include "printing/frmprint.h"
#include "signin/frmdata.h"
#include "signin/frmtimedata.h"
#include "signin/namesel.h"
#include "stepmenu/seisekitime1.h"

namespace {
template <class T>
void reg()
{
    // Each call of the stored lambda constructs a new instance of T.
    Forms::registerForm(QString::fromUtf8(T::kName), [] { return new T; });
}
}

void registerForms()
{
    reg<Firstfrm>();
    reg<BASEFRM>();
    reg<frmver>();
    reg<MainFrm>();
    reg<FrmSyuuryou>();
    reg<namesel>();
    reg<seisekitime1>();
    reg<FrmData>();
    reg<FrmTimeData>();
    reg<FormPrint0>();
    reg<frmPrint>();
}
