// Clicks and keys that come while a wait holds them are handled after it,
// in their order, with all they would have done at once: a click that
// focuses a box before the key typed after it.
#include "platform/inputhold.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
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

// A dialog that a timer's handler opens during the wait is answered with
// clicks the hold lets through; the wait could not end otherwise.  (A
// guard closes the dialog unanswered after a while, so that a fault fails
// rather than hangs.)
TEST(InputHold, ADialogOpenedDuringTheWaitTakesItsOwnClicks)
{
    QWidget form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int answer = -1;
    {
        InputHold hold;
        QDialog dialog(&form);
        dialog.setModal(true);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(10, 10, 80, 30);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, ok->geometry().center());
        });
        QTimer::singleShot(10000, &dialog, &QDialog::reject);
        answer = dialog.exec();
    }
    EXPECT_EQ(answer, int(QDialog::Accepted));
}
