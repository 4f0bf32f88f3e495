// Makes the demo installation's sounds for ./run.sh.
//
//   demosounds <sound folder>
#include "soundset.h"

#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: demosounds <sound folder>\n");
        return 2;
    }
    // Made absolute so that the closing message names the full folder.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    try {
        makeDemoSounds(folder);
    } catch (const DataFileError& e) {
        // A failed write exits with 1, kept apart from the 2 of wrong usage.
        std::fprintf(stderr, "%s\n", e.writeMessage().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Sounds written to %s\n", folder.toLocal8Bit().constData());
    return 0;
}
