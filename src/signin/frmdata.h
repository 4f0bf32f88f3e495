#pragma once
// The teacher's grade-record browser: every record of the grade file whose
// step is not 0, one line each.  A double-click opens a line in the edit
// panel, where the teacher changes the record's result and learner, or
// deletes the record; "戻る" returns to the step menu.  Other machines may
// append while the browser is open: a change or deletion acts only on the
// record as it was opened, under the grade file's write lock.
#include "recordlist.h"
#include "foundation/formnames.h"
#include "platform/forms.h"

#include <QByteArray>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollBar;
class RecordListModel;

class FrmData : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::FrmData;
    FrmData();

    QListView* List1 = nullptr;       // the record list
    QLabel* Label5 = nullptr;         // "ダブルクリックすると変更、消去できます"
    QPushButton* Command4 = nullptr;  // "戻る"
    QLabel* Picture1 = nullptr;       // cover shown while leaving
    QFrame* Picture3 = nullptr;       // the edit panel
    QLabel* Label1 = nullptr;         // record number
    std::vector<QLabel*> Label2;      // 0 "秒", 1 step, 2 date, 4 grade label (3 unused)
    QComboBox* Combo1 = nullptr;      // learner chooser
    QLineEdit* Text1_1 = nullptr;     // result in seconds
    QScrollBar* VScroll1 = nullptr;   // spinner 0..6000
    QPushButton* Command2 = nullptr;  // "変更して記録"
    QPushButton* Command3 = nullptr;  // "消去"

    // The record number of the line opened last, and its 44 bytes as read
    // when it was opened.
    qint64 selectedRecord = 0;

    void LoadRoster();
    void ListRecords();

    int lineCount() const;
    QString lineText(int line) const;
    int currentLine() const;
    // Selecting a line from the program, as a single click does: the edit
    // panel closes.
    void selectLine(int line);

    void List1_Click();
    void List1_DblClick();
    void VScroll1_Change();
    void Combo1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void onLoad() override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Lists again after another machine changed the records since the line
    // was opened.
    void recordsChanged();
    void layoutControls();

    BrowserRoster roster_;
    RecordListing listing_;
    SiteMark site_;
    RecordListModel* model_ = nullptr;
    QByteArray selectedBytes_;
    int selectedLine_ = -1;
};
