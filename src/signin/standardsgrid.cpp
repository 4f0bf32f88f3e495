/*
 * Holds the standards grid's column help texts and the check of a save. The help is a fixed switch
 * on the column, with its lines joined by CR LF. The check tests the row count, then each cell's
 * characters and whether it is a number, then runs the settings loader's own parser over the text
 * standardsText builds. A parse error is turned back into a level and a column.
 */
#include "standardsgrid.h"

#include "foundation/standardstable.h"
#include "platform/textfile.h"

QString standardsColumnHelp(int column, bool olderRevision)
{
    QStringList lines;
    // Column 0 and columns past 9 fall to default, so lines stays empty and the join returns an
    // empty text.
    switch (column) {
    case 1:
        lines = {QStringLiteral("合格基準タイム"), QStringLiteral("　大部分の人ががんばったら出せそうなタイムにしてください")};
        break;
    case 2:
        // Only columns 2 to 4 differ with olderRevision; the other columns read the same in both.
        lines = olderRevision
            ? QStringList{QStringLiteral("合格最低ラインタイム"),
                          QStringLiteral("  合格基準タイムの２～５割増しにしてください この５倍が時間切れになります")}
            : QStringList{QStringLiteral("合格最低ラインタイム"), QStringLiteral("  この５倍が時間切れになります")};
        break;
    case 3:
        lines = olderRevision
            ? QStringList{QStringLiteral("クリアポイント"),
                          QStringLiteral("　　 次のレベルへ進むことができるようになるためのポイント")}
            : QStringList{QStringLiteral("目標ポイント"), QStringLiteral("　　 目標ポイント")};
        break;
    case 4:
        lines = olderRevision
            ? QStringList{QStringLiteral("クリア回数"), QStringLiteral("　　 次のレベルへ進むことができるようになるための回数")}
            : QStringList{QStringLiteral("目標回数"), QStringLiteral("　　 目標回数")};
        break;
    case 5:
        lines = {QStringLiteral("ポイント倍率"), QStringLiteral("  ポイントを何倍にして加算するか"),
                 QStringLiteral("  むずかしいレベルや生徒のいやがるレベルは高くしてください")};
        break;
    case 6:
        // The last item holds only blanks, so the text ends in CR LF and a line of blanks.
        lines = {QStringLiteral("やりすぎ禁止回数"), QStringLiteral("  何回やったらやりすぎ禁止にするか"), QStringLiteral("  ")};
        break;
    case 7:
        lines = {QStringLiteral("やりすぎ禁止ポイント"), QStringLiteral("  何ポイントとったらやりすぎ禁止にするか"),
                 QStringLiteral(" ")};
        break;
    case 8:
        lines = {QStringLiteral("合格判定をする日数"), QStringLiteral("　何日前からのポイントを有効にするか")};
        break;
    case 9:
        lines = {QStringLiteral("やりすぎ判定をする日数"), QStringLiteral("　何日前からのポイントを有効にするか")};
        break;
    default:
        break;
    }
    return lines.join(QStringLiteral("\r\n"));
}

std::optional<QString> standardsSaveProblem(const std::vector<QStringList>& rows, StandardsTable* parsed)
{
    if (int(rows.size()) > kMaxStep)
        return QStringLiteral("レベルの行が%1行あります。記録できるのはレベル1～%2の%2行までです。")
            .arg(rows.size())
            .arg(kMaxStep);
    auto where = [](int row, int column) {
        return QStringLiteral("レベル%1の").arg(row) + standardsColumnName(column);
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        // A row shorter than kStandardsItems is checked only as far as it goes, and cells past the
        // twelfth are not looked at.
        for (int c = 0; c < kStandardsItems && c < rows[size_t(r)].size(); ++c) {
            const QString& cell = rows[size_t(r)][c];
            if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n'))
                return where(r + 1, c + 1) + QStringLiteral("に「,」「\"」や改行は使えません。記録しませんでした。");
            // Only items 1 to 5 must be numbers; a blank cell fails here before the parser ever
            // sees it.
            if (c < 5 && (cell.trimmed().isEmpty() || !ItemReader(cell, QString()).next().isNumber()))
                return where(r + 1, c + 1) + QStringLiteral("が数字ではありません。記録しませんでした。");
        }
    }
    // The settings loader must take the table again.
    try {
        StandardsTable table = parseStandardsTable(standardsText(rows), standardsTablePath(),
                                                   parsed ? *parsed : StandardsTable());
        if (parsed)
            *parsed = std::move(table);
    } catch (const DataFileError& e) {
        // The file's line 1 is the captions: line n holds level n − 1.
        return where(e.line() - 1, e.item()) + QStringLiteral("の値は読み込めません。") + e.reason()
            + QStringLiteral("記録しませんでした。");
    }
    return std::nullopt;
}
