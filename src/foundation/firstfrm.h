#pragma once
// The start-up form: the splash and today's date while the settings load.
#include "foundation/formnames.h"
#include "platform/forms.h"

#include <QTimer>

class QLabel;

class Firstfrm : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::Firstfrm;
    Firstfrm();

    QLabel* Picture1 = nullptr;   // white box holding the stretched splash
    QLabel* Label1 = nullptr;     // "Just a moment, please."
    QLabel* Label5 = nullptr;     // the era date
    QTimer Timer1;

    void Timer1_Timer();

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent* e) override;
};

// Loads the settings, then shows the sign-in form "namesel".  A settings
// file that cannot be read is reported by name and ends the program.
void ContinueStartUp();
