#include "standardstable.h"

#include "platform/textfile.h"

#include <cmath>
#include <limits>

QString standardsTablePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("タイム回数データ.txt");
}

QStringList standardsColumnCaptions()
{
    return {QStringLiteral("目標Time"), QStringLiteral("最低Time"), QStringLiteral("ｸﾘｱﾎﾟｲﾝﾄ"),
            QStringLiteral("ｸﾘｱ回数"),  QStringLiteral("ﾎﾟｲﾝﾄ倍率"), QStringLiteral("禁回"),
            QStringLiteral("禁点"),     QStringLiteral("判期間"),   QStringLiteral("禁期間")};
}

QString standardsColumnName(int column)
{
    const QStringList captions = standardsColumnCaptions();
    if (column >= 1 && column <= captions.size())
        return QStringLiteral("%1列目「%2」").arg(column).arg(captions[column - 1]);
    return QStringLiteral("%1列目").arg(column);
}

namespace {
// Too large or too small, by the sign: every range below holds 0.
QString tooFar(double v)
{
    return v < 0 ? QStringLiteral("小さすぎます") : QStringLiteral("大きすぎます");
}

// A window of days reaches back from now over dates: more days than any
// calendar holds is no window but a mistake in the file.  `written` is the
// item as the file writes it, which the message shows (1e400, not inf).
void checkDays(const ItemReader& in, const Var& days, const QString& written)
{
    constexpr double kMostDays = 1e9;
    const double v = days.toDouble();
    if (!(std::fabs(v) <= kMostDays))
        in.fail(QStringLiteral("日数 %1 が%2（%3～%4）。")
                    .arg(written, tooFar(v), numberText(-kMostDays), numberText(kMostDays)));
}

// Item `column` (from 1) of line r, just read, into the typed table.
void takeItem(const ItemReader& in, StandardsTable& t, int r, int column, const Var& item, const QString& written)
{
    switch (column) {
    case 1: t.passTimeA[r] = in.toInt32(item); break;
    case 2: {
        t.passTimeB[r] = in.toInt32(item);
        // Five times the lowest pass time is the drill's time limit.
        constexpr qint32 kMost = std::numeric_limits<qint32>::max() / 5;
        if (t.passTimeB[r] > kMost || t.passTimeB[r] < -kMost)
            in.fail(QStringLiteral("最低タイム %1 が%2（%3～%4。その5倍が制限時間です）。")
                        .arg(written, tooFar(t.passTimeB[r]), QString::number(-kMost), QString::number(kMost)));
        break;
    }
    case 3: t.targetPoints[r] = in.toInt32(item); break;
    case 4: t.targetPlays[r] = in.toInt16(item); break;
    case 5: t.pointRate[r] = in.toSingle(item); break;
    case 6: t.overdoPlayLimit[r] = item; break;
    case 7: t.overdoPointLimit[r] = item; break;
    case 8:
        t.passJudgeDays[r] = item;
        checkDays(in, item, written);
        break;
    case 9:
        t.overdoJudgeDays[r] = item;
        checkDays(in, item, written);
        break;
    case 10: t.standardsSpare10[r] = item; break;
    case 11: t.standardsSpare11[r] = item; break;
    default: t.standardsSpare12[r] = item; break;
    }
}

// The one walk over the table's items, twelve to a line, each item read
// once.  `typed`, when given, takes the typed values, and a value the
// shared arrays cannot take is refused naming its column; `file`, when
// given, takes the step lines' texts.
void readItems(const QString& text, const QString& path, StandardsTable* typed, StandardsFile* file)
{
    ItemReader in(text, path);
    int r = -1;
    while (!in.atEnd()) {
        ++r;
        if (typed && r > kMaxStep) {
            in.next();
            in.fail(QStringLiteral("行が多すぎます（見出しと段階1～%1の%2行までです）。").arg(kMaxStep).arg(kStepSlots));
        }
        QStringList shown, asRead;
        int column = 0;
        try {
            for (column = 1; column <= kStandardsItems; ++column) {
                QString characters;
                const Var item = in.next(&characters);
                if (typed)
                    takeItem(in, *typed, r, column, item, characters);
                // A number past what a double holds reads as infinite; the
                // grid shows it as written rather than as "inf".
                shown << (item.isNumber() && !std::isfinite(item.toDouble()) ? characters : item.toText());
                asRead << characters;
            }
        } catch (const DataFileError& e) {
            // The loader's refusal names the column the teacher has to
            // look at.
            if (typed)
                throw e.inField(standardsColumnName(column));
            throw;
        }
        if (file && r > 0) {
            file->rows.push_back(shown);
            file->asRead.push_back(asRead);
        }
    }
    if (typed)
        typed->lines = r + 1;
}
}

StandardsTable parseStandardsTable(const QString& text, const QString& pathForMessages, const StandardsTable& over)
{
    StandardsTable t = over;
    readItems(text, pathForMessages, &t, nullptr);
    return t;
}

void loadStandardsTable(const QString& path)
{
    // The whole file is parsed before the shared values change, so a bad
    // file leaves them as they were.
    G.standards = parseStandardsTable(readDataFileText(path), path, G.standards);
}

StandardsFile readStandardsFile(const QString& path)
{
    StandardsFile file;
    file.bytes = readDataFile(path);
    readItems(dataFileText(file.bytes, path), path, nullptr, &file);
    return file;
}

QString standardsText(const std::vector<QStringList>& rows)
{
    QStringList captions = standardsColumnCaptions();
    while (captions.size() < kStandardsItems)
        captions << QString();
    QString out = captions.join(u',') + QStringLiteral("\r\n");
    for (const QStringList& r : rows) {
        QStringList cells = r.mid(0, kStandardsItems);
        while (cells.size() < kStandardsItems)
            cells << QString();
        out += cells.join(u',') + QStringLiteral("\r\n");
    }
    return out;
}
