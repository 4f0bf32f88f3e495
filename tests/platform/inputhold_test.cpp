// Clicks and keys that come while a wait holds them are handled after it,
// in their order, with all they would have done at once: a click that
// focuses a box before the key typed after it.
#include "platform/inputhold.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(InputHold, HeldClicksAndKeysComeThroughTheWindowInTheirOrderAfterTheWait)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "not held");
        QWidget form;
        form.resize(300, 120);
        auto* first = new QLineEdit(&form);
        auto* second = new QLineEdit(&form);
        first->setGeometry(10, 10, 200, 30);
        second->setGeometry(10, 60, 200, 30);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        first->setFocus();
        QWindow* window = form.windowHandle();
        // What the learner does: a key, a click on the other box, a key.
        auto act = [&] {
            QTest::keyClick(window, 'a');
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, second->geometry().center());
            QTest::keyClick(window, 'b');
        };
        if (held) {
            InputHold hold;
            act();
            EXPECT_EQ(first->text(), QString()) << "nothing is handled while held";
            EXPECT_TRUE(inputHeld());
        } else {
            act();
        }
        while (inputHeld())
            QCoreApplication::processEvents();
        EXPECT_EQ(first->text(), QStringLiteral("a"));
        EXPECT_EQ(second->text(), QStringLiteral("b")) << "the click focused the second box before the key";
        EXPECT_TRUE(second->hasFocus());
    }
}
