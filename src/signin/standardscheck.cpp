/*
 * Checks a save of the standards editor's rows and stops at the first problem it finds. The tests
 * run in order: too many rows, then for each cell a forbidden character or, in items 1 to 5, a
 * non-number, then a full parse of the text standardsText would write. Each message names a
 * 1-based level and the column's name.
 */
#include "standardscheck.h"

#include "foundation/standardstable.h"
#include "platform/textfile.h"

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
        for (int c = 0; c < kStandardsItems && c < rows[size_t(r)].size(); ++c) {
            const QString& cell = rows[size_t(r)][c];
            // Cells are written without quotes, so any of these characters would shift or split
            // the items of the line.
            if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n'))
                return where(r + 1, c + 1) + QStringLiteral("に「,」「\"」や改行は使えません。記録しませんでした。");
            if (c < 5 && (cell.trimmed().isEmpty() || !ItemReader(cell, QString()).next().isNumber()))
                return where(r + 1, c + 1) + QStringLiteral("が数字ではありません。記録しませんでした。");
        }
    }
    // The settings loader must take the table again.
    try {
        StandardsTable table = parseStandardsTable(standardsText(rows), standardsTablePath(),
                                                   parsed ? *parsed : StandardsTable());
        // *parsed is replaced only once the parse has succeeded, so a refused save leaves the
        // caller's table as it was.
        if (parsed)
            *parsed = std::move(table);
    } catch (const DataFileError& e) {
        // The file's line 1 is the captions: line n holds level n − 1.
        return where(e.line() - 1, e.item()) + QStringLiteral("の値は読み込めません。") + e.reason()
            + QStringLiteral("記録しませんでした。");
    }
    return std::nullopt;
}
