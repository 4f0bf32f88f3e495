#pragma once
// The about box: the edition's title, its version and the maker.  The
// sign-in form shows it modal and centred.
#include "foundation/formnames.h"
#include "platform/forms.h"

class QFrame;
class QLabel;
class QPushButton;

class frmver : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::frmver;
    frmver();

    QFrame* Shape1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr;

    // "O.K.": unloads the about box.
    void Command1_Click();

protected:
    void onActivate() override;
};

// "Version1.0.19" and the like, from the edition's version.
QString versionLine();
