#pragma once
// The teacher's editor of the standards table "タイム回数データ.txt": the
// table in a grid, one row per step, edited through a box laid over the
// current cell; "元に戻す" reads the file again, "更新記録" saves it and
// reloads the shared arrays, "戻る" returns to the step menu (asking first
// when something was typed and not saved).  Beside the grid, the spread of
// results of the step in the current row.
#include "foundation/formnames.h"
#include "platform/forms.h"

#include <QByteArray>
#include <QLineEdit>

class DistributionPanel;
class FrmTimeData;
class QLabel;
class QPushButton;
class QTableWidget;

// The edit box: its keys go to the form first (see FrmTimeData).
class GridInputText : public QLineEdit {
    Q_OBJECT
public:
    GridInputText(FrmTimeData* form, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    FrmTimeData* form_;
};

class FrmTimeData : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::FrmTimeData;
    FrmTimeData();

    QWidget* Picture1 = nullptr;          // the panel that holds every control
    QLabel* Label5 = nullptr;             // the title
    QLabel* Label4 = nullptr;             // green bar behind the title
    QLabel* Label6 = nullptr;             // "列の説明"
    QLabel* Label3 = nullptr;             // help text of the current column
    QLabel* Label1 = nullptr;             // the key help under the grid
    QTableWidget* MSFlexGrid1 = nullptr;  // the table; row 0 the captions
    GridInputText* Gridinputtext = nullptr;
    QPushButton* Command2 = nullptr;      // "元に戻す"
    QPushButton* Command3 = nullptr;      // "更新記録"
    QPushButton* Command4 = nullptr;      // "戻る"
    DistributionPanel* Picture3 = nullptr;
    QLabel* Picture6 = nullptr;           // busy panel

    // 1 once a cell was changed by typing, 0 after a save.
    int tableChanged = 0;

    int currentRow() const { return row_; }
    int currentColumn() const { return col_; }
    int rowCount() const;                 // step rows in the grid
    QString cellText(int row, int column) const;
    bool cellMarked(int row, int column) const;
    // Makes a cell current, as a click on it does.
    void MSFlexGrid1_Click(int row, int column);

    void TextToGrid転送();
    void GridToText転送();

    // The edit box's keys: the key-down (true when the key is used up and
    // no caret movement or deletion of the box's own may follow), then the
    // typed text.
    bool Gridinputtext_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Gridinputtext_KeyPress(const QString& text);
    void Gridinputtext_Change();

    void Command2_Click();
    // Saves; false when the save was refused or failed (nothing written).
    bool Command3_Click();
    void Command4_Click();
    // The distribution for the current row.
    void Command7_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeEditBox();
    void moveTo(int row, int column);
    void layoutControls();
    void setBusy(bool busy);

    int row_ = 1, col_ = 1;
    int selectionEnd_ = 1;
    int savedRows_ = 0;
    // The file's bytes as last read or written by this editor.
    QByteArray readBytes_;
    bool readFailed_ = false;
    bool leaving_ = false;
};
