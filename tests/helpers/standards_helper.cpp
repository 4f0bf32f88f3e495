// Another teacher's machine for the standards editor's tests: a separate
// process whose editor saves the standards table again and again, as a
// teacher on another machine of the school would.
//
//   standards_helper save <data folder> <machine> <count> <retry wait ms>
//       opens the editor on the table in the folder, prints "ready" and
//       waits for a line on its standard input; then, count times, types
//       machine × 100000 + i into level 1's tenth column and saves.  Prints
//       for each save "saved <what the cell held> <what it holds now>" when
//       the save landed, or "asked" when the editor asked whether to
//       overwrite another machine's save (answered no: the editor reads the
//       table again).  A save that neither landed nor asked ends it (exit 4).
//       A lock held by the other machine is tried again after the wait
//       given, events running, rather than after a second.  A line that
//       never comes ends it with exit code 9 (helperwait.h).
#include "editions/editions.h"
#include "foundation/edition.h"
#include "foundation/gradefile.h"
#include "foundation/standardstable.h"
#include "foundation/state.h"
#include "foundation/waitwhileyielding.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "signin/frmtimedata.h"
#include "helperwait.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installRealServices();
    bool asked = false;
    services().messageBox = [&asked](const QString& text, const QString&, int) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        asked = true;
        return int(AnswerNo);
    };
    services().endProgram = [] { std::_Exit(3); };
    const QStringList args = app.arguments();
    if (args.size() < 6 || args[1] != QLatin1String("save")) {
        std::fprintf(stderr, "usage: standards_helper save <folder> <machine> <count> <retry wait ms>\n");
        return 2;
    }
    setEdition(*findEdition(QStringLiteral("Talvora")));
    G.progDataFolder = args[2] + u'/';
    const int machine = args[3].toInt(), count = args[4].toInt(), waitMs = args[5].toInt();
    gradeFileRetryWait = [waitMs](int) { waitWhileYielding(waitMs); };
    loadStandardsTable(standardsTablePath());
    FrmTimeData* f = Forms::show<FrmTimeData>();
    std::printf("ready\n");
    std::fflush(stdout);
    waitForLine("standards_helper", "no line came to start the saves");
    for (int i = 1; i <= count; ++i) {
        const QString before = f->cellText(1, 10);
        const QString mine = QString::number(machine * 100000 + i);
        f->MSFlexGrid1_Click(1, 10);
        f->Gridinputtext->setText(mine);
        asked = false;
        if (f->Command3_Click())
            std::printf("saved %s %s\n", before.toUtf8().constData(), mine.toUtf8().constData());
        else if (asked)
            std::printf("asked\n");
        else
            return 4;
        std::fflush(stdout);
    }
    return 0;
}
