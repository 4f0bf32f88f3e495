#pragma once
// The worksheet's preview and print screen: the table of the print settings
// block drawn on a canvas at 63 % of the page, and "印刷" for one A4 page.
#include "cellfit.h"
#include "pagelayout.h"

#include "foundation/formnames.h"
#include "platform/forms.h"

class DrawSurface;
class PictureBox;
class QCheckBox;
class QListWidget;
class QPushButton;
class QWidget;

class frmPrint : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::frmPrint;
    frmPrint();
    ~frmPrint() override;

    QWidget* Picture5 = nullptr;       // the panel over the whole form
    QPushButton* Command9 = nullptr;   // "印刷"
    QPushButton* Command8 = nullptr;   // "戻る"
    PictureBox* Picture1 = nullptr;    // the preview page
    QCheckBox* Check1 = nullptr;       // "印刷", hidden: print mode
    QCheckBox* Check2 = nullptr;       // "縦横", hidden: upright
    QListWidget* List2 = nullptr;      // the text list, hidden
    // The measuring box, never seen: it breaks a text into the lines it
    // shows at a width and size.
    TextLayoutBreaker* RichTextBox1 = nullptr;

    void InitPage();
    void DrawLayout();
    void DrawTable();
    void PrintPage();
    void ClosePreview();
    void Command9_Click() { PrintPage(); }
    void Command8_Click() { ClosePreview(); }

    // Draws `text` as the current cell's text, shrunk to fit.
    void 文字表示3(const QString& text);
    // One line of black text with its top-left corner at page point (x, y).
    void 文字2(double x, double y, const QString& text, int size);
    // A straight line between two page points.
    void ライン(int x1, int y1, int x2, double y2, int width, quint32 colour);

    const PageMapping& page() const { return page_; }
    // True while the table is measured and drawn.
    bool drawing() const { return drawing_; }
    // The size each cell of the last table was drawn at, by row and column.
    int cellSize(int row, int column) const;
    // Measuring attempts of the last table.
    long measurements() const { return measurements_; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DrawWrappedText();
    DrawSurface& target();

    PageMapping page_;
    // Cell state of the text steps: the cell being drawn and the row height.
    TableStep cell_;
    double rowHeight_ = 0;
    std::vector<std::vector<int>> cellSizes_;
    long measurements_ = 0;
    bool drawing_ = false;
    bool unloaded_ = false;
};
