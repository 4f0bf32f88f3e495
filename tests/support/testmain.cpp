// The main of every test program: Qt runs offscreen (set here, because test
// discovery does not pass the environment on) on one screen of the
// 1024 × 768 pixels the forms are designed for, with the Japanese font.
#include <QApplication>
#include <QFont>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    // The offscreen platform's screen is 800 × 600 unless a configuration
    // file says otherwise.
    QTemporaryFile screens;
    if (screens.open()) {
        screens.write(R"({"screens": [{"name": "school", "x": 0, "y": 0, "width": 1024, "height": 768,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        const QByteArray platform = "offscreen:configfile=" + QFile::encodeName(screens.fileName());
        setenv("QT_QPA_PLATFORM", platform.constData(), 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
