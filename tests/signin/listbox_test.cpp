// The learner list box: newspaper columns of fixed cells, the current line,
// the keys and the mouse, and lines made only when they are shown.
#include "signin/listbox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// What one signal of the box has carried, call by call.
struct Heard {
    std::vector<int> rows;
    int count() const { return int(rows.size()); }
};
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = std::make_unique<ListBox>();
        box->setFrameShape(QFrame::NoFrame);
        box->setCellSize(QSize(100, 20));
        // 100 pixels high without the scroll bar: five lines a column.
        box->resize(300, 100);
        box->show();
        fill(25);
    }
    void fill(int count)
    {
        asked = std::make_shared<int>(0);
        box->setLines(count, [n = asked](int row) {
            ++*n;
            return QStringLiteral("line %1").arg(row);
        });
    }
    void key(int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(box.get(), &e);
    }
    void mouse(QEvent::Type type, QPoint at)
    {
        QMouseEvent e(type, QPointF(at), box->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &e);
    }
    std::unique_ptr<ListBox> box;
    std::shared_ptr<int> asked;
};
}

TEST_F(ListBoxTest, LinesFillColumnsTopToBottomAndScrollSideways)
{
    // 25 lines in columns of five need 500 pixels, more than the 300 shown:
    // the scroll bar appears and shortens the columns to four lines.
    EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
    const int rows = box->rowsPerColumn();
    EXPECT_EQ(rows, box->viewport()->height() / 20);
    EXPECT_EQ(box->rowAt(QPoint(5, 5)), 0);
    EXPECT_EQ(box->rowAt(QPoint(5, 25)), 1);
    EXPECT_EQ(box->rowAt(QPoint(105, 5)), rows);
    EXPECT_EQ(box->cellRect(rows + 1), QRect(100, 20, 100, 20));
    const int columns = (25 + rows - 1) / rows;
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), columns * 100 - box->viewport()->width());

    // Few enough lines for the width: no scroll bar, full-height columns.
    fill(12);
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
    EXPECT_EQ(box->rowsPerColumn(), 5);
    EXPECT_EQ(box->rowAt(QPoint(205, 25)), 11);
    EXPECT_EQ(box->rowAt(QPoint(205, 45)), -1) << "below the last line is no line";
    // A viewport not a whole number of lines high: the part below the
    // last whole line holds none.
    box->resize(300, 110);
    QApplication::processEvents();
    EXPECT_EQ(box->rowsPerColumn(), 5);
    EXPECT_EQ(box->rowAt(QPoint(5, 99)), 4);
    EXPECT_EQ(box->rowAt(QPoint(5, 105)), -1);
}

TEST_F(ListBoxTest, SettingTheCurrentLineSignalsOnceAndBringsItIntoView)
{
    Heard changed;
    QObject::connect(box.get(), &ListBox::currentRowChanged, [&](int row) { changed.rows.push_back(row); });
    box->setCurrentRow(24);
    box->setCurrentRow(24);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.rows[0], 24);
    const QRect cell = box->cellRect(24);
    EXPECT_GE(cell.left(), 0);
    EXPECT_LE(cell.right(), box->viewport()->width() - 1) << "the current line is scrolled into view";

    // New lines: nothing current and the first column shown again.
    fill(25);
    EXPECT_EQ(box->currentRow(), -1);
    EXPECT_EQ(box->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(box->text(3), QStringLiteral("line 3"));
    EXPECT_EQ(box->text(25), QString()) << "past the last line";
    box->setCurrentRow(99);
    EXPECT_EQ(box->currentRow(), -1) << "a line that does not exist is never current";
}

TEST_F(ListBoxTest, KeysMoveTheCurrentLineAndStopAtEitherEnd)
{
    const int rows = box->rowsPerColumn();
    struct Case { int key; int expected; };
    const Case cases[] = {
        {Qt::Key_Down, 0},              // nothing current: the first line
        {Qt::Key_Down, 1},
        {Qt::Key_Right, 1 + rows},      // the next column
        {Qt::Key_Left, 1},
        {Qt::Key_Up, 0},
        {Qt::Key_Up, 0},                // stays on the first line
        {Qt::Key_Left, 0},
        {Qt::Key_End, 24},
        {Qt::Key_Down, 24},             // stays on the last line
        {Qt::Key_Right, 24},
        {Qt::Key_Home, 0},
        {Qt::Key_PageDown, rows * 3},   // three columns in view
    };
    for (const Case& c : cases) {
        key(c.key);
        EXPECT_EQ(box->currentRow(), c.expected) << "key " << std::hex << c.key;
    }
}

TEST_F(ListBoxTest, AClickMakesItsLineCurrentAndADoubleClickIsSignalled)
{
    Heard changed, clicked, doubled;
    QObject::connect(box.get(), &ListBox::currentRowChanged, [&](int row) { changed.rows.push_back(row); });
    QObject::connect(box.get(), &ListBox::clicked, [&] { clicked.rows.push_back(box->currentRow()); });
    QObject::connect(box.get(), &ListBox::doubleClicked, [&] { doubled.rows.push_back(box->currentRow()); });
    const QPoint onLine2 = box->cellRect(2).center();
    mouse(QEvent::MouseButtonPress, onLine2);
    mouse(QEvent::MouseButtonRelease, onLine2);
    EXPECT_EQ(box->currentRow(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(clicked.count(), 1);

    // Pressed on one line and let go on another: no click.
    mouse(QEvent::MouseButtonPress, onLine2);
    mouse(QEvent::MouseButtonRelease, box->cellRect(3).center());
    EXPECT_EQ(clicked.count(), 1);

    mouse(QEvent::MouseButtonDblClick, box->cellRect(1).center());
    EXPECT_EQ(box->currentRow(), 1);
    EXPECT_EQ(doubled.count(), 1);

    // Empty space below the last line changes nothing.
    fill(3);
    box->setCurrentRow(0);
    mouse(QEvent::MouseButtonPress, QPoint(150, 10));
    mouse(QEvent::MouseButtonDblClick, QPoint(150, 10));
    EXPECT_EQ(box->currentRow(), 0);
    EXPECT_EQ(doubled.count(), 1);
}

TEST_F(ListBoxTest, TheWheelTurnsTheColumnsANotchAtATime)
{
    auto turn = [&](int angle) {
        QWheelEvent e(QPointF(10, 10), box->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &e);
    };
    QScrollBar* bar = box->horizontalScrollBar();
    turn(-120);
    EXPECT_EQ(bar->value(), 100) << "one notch down: one column on";
    turn(-40);
    turn(-40);
    EXPECT_EQ(bar->value(), 100) << "two thirds of a notch: not yet";
    turn(-40);
    EXPECT_EQ(bar->value(), 200);
    turn(600);
    EXPECT_EQ(bar->value(), 0) << "stops at the first column";
}

TEST_F(ListBoxTest, OnlyTheLinesInViewAreMade)
{
    fill(5001);
    EXPECT_EQ(*asked, 0) << "replacing the lines makes none";
    box->setCurrentRow(0);
    box->setCurrentRow(4000);
    box->viewport()->grab();
    const int inView = (box->viewport()->width() / 100 + 2) * box->rowsPerColumn();
    EXPECT_GT(*asked, 0);
    EXPECT_LE(*asked, inView);
}
