// Lays out the demo installation for ./run.sh.
//
//   demodata <demo folder> <folder of the built programs> <src/editions>
#include "demolayout.h"

#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: demodata <demo folder> <built programs folder> <src/editions>\n");
        return 2;
    }
    const QString demo = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    try {
        layOutDemo(demo, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    } catch (const DataFileError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Demo installation laid out in %s\n", demo.toLocal8Bit().constData());
    return 0;
}
