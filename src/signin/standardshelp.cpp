/*
 * Returns the help shown beside the standards grid for one column: a caption and one or two lines
 * of advice for columns 1 to 9, joined by CR LF, with the older wording for columns 2 to 4 when
 * olderRevision is set.
 */
#include "standardshelp.h"

#include <QStringList>

QString standardsColumnHelp(int column, bool olderRevision)
{
    QStringList lines;
    // Any other column leaves lines empty, so an empty text comes back.
    switch (column) {
    case 1:
        lines = {QStringLiteral("合格基準タイム"), QStringLiteral("　大部分の人ががんばったら出せそうなタイムにしてください")};
        break;
    case 2:
        // Column 2's older text adds a second sentence of advice on the same line.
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
        // Columns 6 and 7 end with an item of blanks only, so their texts close with CR LF and a
        // blank line.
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
