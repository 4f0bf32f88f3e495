#include "regionfile.h"

#include "platform/textfile.h"

#include <cmath>

namespace {
bool isGroup(const Var& item)
{
    const double g = item.toDouble();
    return item.isNumber() && g == std::floor(g) && g >= 0 && g <= kMaxRegionGroup;
}

RegionTable parse(ItemReader& r)
{
    RegionTable t;
    int i = 0;
    while (!r.atEnd()) {
        ++i;
        QString groupText;
        const Var item = r.next(&groupText);
        const int firstLine = r.line();
        if (i > kRegionFileMaxRegions)
            r.fail(QStringLiteral("地域は%1までです（%2番目の地域があります）。").arg(kRegionFileMaxRegions).arg(i));
        if (!isGroup(item)) {
            // The group is read as a number: in quotes it is a text, however
            // right the number inside.
            if (r.quoted() && isGroup(ItemReader::unquotedValue(groupText)))
                r.fail(QStringLiteral("%1番目の地域のグループ「\"%2\"」は「\"」で囲まずに %3 と書いてください。")
                           .arg(i).arg(groupText).arg(groupText.trimmed()));
            r.fail(QStringLiteral("%1番目の地域のグループ「%2」は0～%3の整数でなければなりません。")
                       .arg(QString::number(i), groupText, QString::number(kMaxRegionGroup)));
        }
        t.group[i] = int(item.toDouble());
        Var* fields[5] = {&t.names[i], &t.secondNames[i], &t.x[i], &t.y[i], &t.extra[i]};
        for (int k = 0; k < 5; ++k) {
            if (r.atEnd())
                throw DataFileError(r.path(),
                                    QStringLiteral("%1番目の地域の項目が足りません（項目の数が6の倍数ではありません）。").arg(i),
                                    firstLine);
            QString asText;
            *fields[k] = r.next(&asText);
            // Names are texts: an unquoted 01 stays "01".
            if (k < 2 && !fields[k]->isEmpty())
                *fields[k] = Var(asText);
            if ((k == 2 || k == 3) && !fields[k]->isNumber()) {
                const QString axis = k == 2 ? QStringLiteral("X") : QStringLiteral("Y");
                // An anchor is read as a number, as the group is: in quotes
                // it is a text, however right the number inside.
                if (r.quoted() && ItemReader::unquotedValue(asText).isNumber())
                    r.fail(QStringLiteral("%1番目の地域の%2座標「\"%3\"」は「\"」で囲まずに %4 と書いてください。")
                               .arg(i).arg(axis, asText, asText.trimmed()));
                r.fail(QStringLiteral("%1番目の地域の%2座標「%3」が数値ではありません。").arg(i).arg(axis, asText));
            }
        }
        ++t.groupCount[t.group[i]];
    }
    t.count = i;
    return t;
}
}

RegionTable readRegionFile(const QString& path)
{
    ItemReader r = ItemReader::open(path);
    return parse(r);
}

RegionTable parseRegionText(const QString& text, const QString& pathForMessages)
{
    ItemReader r(text, pathForMessages);
    return parse(r);
}

bool isAskedInStep(int group, int step, int stepCount)
{
    if (group == 0)
        return false;
    return step >= stepCount - 1 || group == step / 2;
}

void answerListItems(const RegionTable& t, int step, int stepCount, QStringList& names, QStringList& secondNames)
{
    for (int i = 1; i <= t.count; ++i) {
        // The lists hold the step's own group, or every group in the last step.
        if (t.group[i] == 0 || !(step == stepCount || t.group[i] == step / 2))
            continue;
        names << t.names[i].toText();
        if (t.hasSecondName(i))
            secondNames << t.secondNames[i].toText();
    }
}
