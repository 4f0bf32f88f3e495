// During a wait the screen does not answer the mouse: clicks and wheel
// turns made then are dropped, with the busy cursor showing, since what was
// under the pointer may have changed by the time the wait ends.  Keys are
// held and handled after the wait, in their order.  Outside a wait clicks
// and keys go through as ever.
#include "platform/inputhold.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {
void handOnHeldInput()
{
    while (inputHeld())
        QCoreApplication::processEvents();
}

Qt::CursorShape overrideShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}
}

TEST(InputHold, ClicksAndWheelTurnsDuringAWaitAreDroppedAndKeysComeAfterItInTheirOrder)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "during a wait" : "no wait");
        QWidget form;
        form.resize(300, 240);
        auto* first = new QLineEdit(&form);
        auto* second = new QLineEdit(&form);
        auto* list = new QListWidget(&form);
        first->setGeometry(10, 10, 200, 30);
        second->setGeometry(10, 60, 200, 30);
        list->setGeometry(10, 100, 200, 120);
        for (int i = 0; i < 100; ++i)
            list->addItem(QString::number(i));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        first->setFocus();
        QWindow* window = form.windowHandle();
        // What the user does: a key, a click on the other box, a key, a
        // wheel turn over the list.
        auto act = [&] {
            QTest::keyClick(window, 'a');
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, second->geometry().center());
            QTest::keyClick(window, 'b');
            const QPoint over = list->geometry().center();
            QWheelEvent wheel(QPointF(over), QPointF(window->mapToGlobal(over)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // As the window system sends it.
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QCoreApplication::instance()->notify(window, &wheel);
            QCoreApplication::processEvents();
        };
        if (held) {
            InputHold hold;
            EXPECT_EQ(overrideShape(), Qt::WaitCursor) << "the busy cursor shows during the wait";
            act();
            EXPECT_EQ(first->text(), QString()) << "no key is handled inside the wait";
            EXPECT_TRUE(inputHeld());
        } else {
            act();
        }
        handOnHeldInput();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor goes with the wait";
        if (held) {
            EXPECT_EQ(first->text(), QStringLiteral("ab")) << "the click was dropped; both keys went where the focus was";
            EXPECT_EQ(second->text(), QString());
            EXPECT_TRUE(first->hasFocus());
            EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the wheel turn was dropped";
        } else {
            EXPECT_EQ(first->text(), QStringLiteral("a"));
            EXPECT_EQ(second->text(), QStringLiteral("b")) << "the click focused the second box before the key";
            EXPECT_TRUE(second->hasFocus());
            EXPECT_GT(list->verticalScrollBar()->value(), 0);
        }
    }
}

// A button is clicked by its press and its release.  A press made before
// the wait keeps its release, which comes after the wait; a press made
// during the wait is dropped, and so is its release, during the wait or
// after it.
TEST(InputHold, AClickCountsOnlyWhenItsPressCameOutsideAWait)
{
    enum When { Before, During, After };
    struct Case {
        const char* what;
        When press, release;
        int clicks;
    };
    const Case cases[] = {
        {"pressed and released with no wait", Before, Before, 1},
        {"pressed before the wait, released during it", Before, During, 1},
        {"pressed and released during the wait", During, During, 0},
        {"pressed during the wait, released after it", During, After, 0},
        {"pressed and released after the wait", After, After, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget form;
        form.resize(200, 100);
        auto* button = new QPushButton(QStringLiteral("O.K."), &form);
        button->setGeometry(10, 10, 100, 40);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QWindow* window = form.windowHandle();
        const QPoint at = button->geometry().center();
        int clicks = 0;
        bool clickedInsideTheWait = false;
        std::optional<InputHold> hold;
        QObject::connect(button, &QPushButton::clicked, [&] {
            ++clicks;
            clickedInsideTheWait = clickedInsideTheWait || hold.has_value();
        });
        auto at_ = [&](When w, auto send) {
            if (w == During && !hold)
                hold.emplace();
            if (w == After && hold) {
                hold.reset();
                handOnHeldInput();
            }
            send();
        };
        at_(c.press, [&] { QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at); });
        at_(c.release, [&] { QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at); });
        hold.reset();
        handOnHeldInput();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(clickedInsideTheWait);
        EXPECT_FALSE(button->isDown()) << "the button is not left pressed";
    }
}

// A move with the button down drags a selection.  A drag during the wait is
// dropped, so nothing selects another line while the handler waits; so is
// the drag of a press dropped during the wait, when it goes on after it.
// Without a wait the drag selects as it moves.
TEST(InputHold, ADragDuringAWaitOrOfADroppedPressIsDropped)
{
    enum When { Before, During, After };
    struct Case {
        const char* what;
        When press, drag;
        int row;   // the current row after the drag
    };
    const Case cases[] = {
        {"no wait", Before, Before, 2},
        {"pressed before the wait, dragged during it", Before, During, 0},
        {"pressed during the wait, dragged after it", During, After, 1},
        {"pressed and dragged after the wait", After, After, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget form;
        form.resize(200, 200);
        auto* list = new QListWidget(&form);
        list->setGeometry(0, 0, 200, 200);
        list->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        list->setCurrentRow(1);
        QWindow* window = form.windowHandle();
        auto at = [&](int row) { return list->viewport()->mapTo(&form, list->visualItemRect(list->item(row)).center()); };
        auto send = [window](QEvent::Type type, Qt::MouseButtons down, Qt::MouseButton button, QPoint p) {
            QTest::lastMouseTimestamp += 5;
            qt_handleMouseEvent(window, p, window->mapToGlobal(p), down, button, type, Qt::NoModifier,
                                QTest::lastMouseTimestamp);
        };
        std::optional<InputHold> hold;
        int rowInsideTheWait = -1;
        auto when = [&](When w) {
            if (w == During && !hold)
                hold.emplace();
            if (w == After && hold) {
                rowInsideTheWait = list->currentRow();
                hold.reset();
                handOnHeldInput();
            }
        };
        when(c.press);
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(0));
        when(c.drag);
        send(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, at(1));
        send(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, at(2));
        if (hold)
            rowInsideTheWait = list->currentRow();
        when(After);
        EXPECT_EQ(list->currentRow(), c.row);
        if (c.press == During || c.drag == During) {
            EXPECT_EQ(rowInsideTheWait, c.press == Before ? 0 : 1) << "nothing moved inside the wait";
        }
        send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, at(2));
        QTest::lastMouseTimestamp += 1000; // no double-click with what follows
    }
}

// A dialog that a timer's handler opens during the wait is answered with
// clicks that go through, and shows the ordinary cursor meanwhile; the wait
// could not end otherwise.  (A guard closes the dialog unanswered after a
// while, so that a fault fails rather than hangs.)
TEST(InputHold, ADialogOpenedDuringTheWaitTakesItsOwnClicks)
{
    QWidget form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int answer = -1;
    Qt::CursorShape duringDialog = Qt::BusyCursor;
    {
        InputHold hold;
        QDialog dialog(&form);
        dialog.setModal(true);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(10, 10, 80, 30);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(0, &dialog, [&] {
            duringDialog = overrideShape();
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, ok->geometry().center());
        });
        QTimer::singleShot(10000, &dialog, &QDialog::reject);
        answer = dialog.exec();
        EXPECT_EQ(overrideShape(), Qt::WaitCursor) << "the wait goes on after the dialog";
    }
    EXPECT_EQ(answer, int(QDialog::Accepted));
    EXPECT_EQ(duringDialog, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
