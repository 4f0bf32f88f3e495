#pragma once
// The sign-in form: the school's learners with their counts, a school-year
// filter and four display modes.  The learner picks a name and confirms
// with "O.K.", which opens the step menu; "Parvixへ(0)" leaves for the
// launcher.  The form is loaded afresh for every visit.
#include "learnerlist.h"
#include "foundation/formnames.h"
#include "platform/forms.h"

#include <QStringList>
#include <vector>

class ListBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class namesel : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::namesel;
    namesel();

    QLabel* Label4 = nullptr;        // the edition's title; a click opens the about box
    QLabel* Label1 = nullptr;        // the prompt or the chosen name
    QLabel* Label2 = nullptr;        // hidden: the chosen learner's number
    ListBox* List1 = nullptr;        // the learner list, line 0 "－－－－－－"
    // The hidden work list (youngest last).  It is never shown, so it is
    // not a control.
    WorkList List2;
    // The hidden list parallel to List1: its line k − 1 is List1's line k
    // followed by "*" and the learner number.
    int List3Count() const { return int(listed_.size()); }
    QString List3Line(int index) const;
    QComboBox* Combo1 = nullptr;     // the school-year filter
    std::vector<QRadioButton*> Option1;  // display modes 0..3
    QPushButton* Command14 = nullptr;    // "O.K."
    QPushButton* Command7 = nullptr;     // "Parvixへ(0)"
    QPushButton* Command1 = nullptr;     // "印刷", older revision only
    QLabel* Picture5 = nullptr;      // busy panel over the whole form
    QLabel* Picture8 = nullptr;      // "開発中" in a development folder

    int displayMode = 0;

    // Reads the roster and rebuilds the lists (see learnerlist.h).
    void 名簿表示();

    // Event handlers.
    void Combo1_Click();
    void Option1_Click(int index);
    void List1_Click();
    void List1_DblClick();
    // Key handlers: true when the key was used.
    bool List1_KeyPress(int keyAscii);
    bool Form_KeyPress(int keyAscii);
    void Command14_Click();
    void Command7_Click();
    void Label4_Click();
    void Command1_Click();

    static const QString kPrompt;    // "名前を選びなさい"

protected:
    void onLoad() override;
    void onActivate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Yields to the event loop.  False when the form was unloaded meanwhile
    // (a click handled during the wait can leave it): the caller then stops
    // at once and touches nothing of the form.
    bool yieldAndStay();
    // Positions in List2 of List1's lines from line 1.
    std::vector<int> listed_;
    // Selects line 0 of List1; its Click sets the prompt.
    void selectLineZero();
    // Chooses the line under the current index for Label2; false on line 0.
    bool takeNumberOfCurrentLine();
    void layOut();
    void setBusy(bool busy);
};

// The command line of the launcher: the program, its arguments and the
// folder it starts in.  Normally "起動/Parvixc.exe 001" beside the program
// folder; from a development folder "../起動/起動/Parvix.exe" without an
// argument.
struct LauncherCommand {
    QString program;
    QStringList args;
    QString workDir;
};
LauncherCommand launcherCommand(const QString& programFolder, int devFolderMode);

// Whether another copy of this program (the same edition from the same
// folder) is running.  The first caller of a run takes a lock that lasts
// until the program ends, so later visits of the sign-in form pass.
bool anotherCopyRunning();
// The lock file that anotherCopyRunning takes for the given user (the one
// running the program by default).  It is kept per user: another user's
// copy, running or dead, on the same machine never stops this one.
QString secondCopyLockPath(unsigned user);
QString secondCopyLockPath();
