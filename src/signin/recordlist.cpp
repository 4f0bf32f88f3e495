/*
 * Builds the text of the grade-record browser: the roster indexed by learner number, chooser items
 * that carry a learner number before a slash, and one fixed-layout line per grade record.
 * RecordListing keeps the raw record bytes and only the indices of records whose step is nonzero.
 * A line is decoded and formatted from those bytes only when asked for, using a BrowserRoster for
 * names and grade labels and a SiteMark, taken from the global state, to tell this site's records
 * from others'.
 */
#include "recordlist.h"

#include "foundation/gradefile.h"
#include "foundation/rosterfile.h"
#include "platform/dates.h"
#include "platform/variant.h"

#include <cmath>
#include <cstring>

QString BrowserRoster::nameOf(int learner) const
{
    // Numbers outside 0..kMaxLearner give an empty string instead of indexing past the vectors;
    // gradeLabelOf below does the same.
    return learner >= 0 && learner <= kMaxLearner ? names[size_t(learner)] : QString();
}

QString BrowserRoster::gradeLabelOf(int learner) const
{
    return learner >= 0 && learner <= kMaxLearner ? gradeLabels[size_t(learner)] : QString();
}

QString chooserItem(int learner, const QString& name)
{
    return QString::number(learner) + QStringLiteral(" /  ") + name;
}

int chooserLearner(const QString& text)
{
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return 0;
    // For "12 /  name" the text before the slash is "12 ", which gives 12. nearbyint uses the
    // current rounding mode, half to even by default, and values outside the 16-bit range give 0.
    const double v = std::nearbyint(leadingNumber(text.left(slash)));
    return v >= -32768 && v <= 32767 ? int(v) : 0;
}

BrowserRoster readBrowserRoster(const QString& rosterPath, int schoolYear)
{
    BrowserRoster out;
    const auto file = readRosterFile(rosterPath);
    for (const RosterEntry& e : file->entries) {
        const QString name = trimBlanks(e.name);
        if (e.number >= 0 && e.number <= kMaxLearner) {
            out.names[size_t(e.number)] = name;
            // A school year 10 above the birth year gives grade 4, "小４"; grades outside 0..10
            // leave the label empty.
            out.gradeLabels[size_t(e.number)] = gradeLabel(schoolYear - e.birthYear - 6);
        }
        // The chooser takes every entry, even one whose number is outside the name tables.
        out.chooser << chooserItem(e.number, name);
    }
    out.problems = rosterProblemsMessage(rosterPath, file->problems, RosterReader::Browser);
    return out;
}

SiteMark siteMarkFromState()
{
    SiteMark m;
    const QString code = G.siteCode.toText();
    m.hasCode = !code.isEmpty();
    m.code = gradeTextField(code);
    m.text = G.siteText;
    return m;
}

QString recordLine(qint64 record, int numberWidth, const GradeRecord& g, const BrowserRoster& roster,
                   const SiteMark& site)
{
    static const QString fill = QStringLiteral("　　　　　");
    QString s;
    s.reserve(80);
    s += QString::number(record).rightJustified(numberWidth);
    s += u' ';
    s += shortDateText(oaToDate(g.date));
    s += u'　';
    // Padding with two spaces and keeping the last nine characters gives "  9:05:03" or "
    // 12:05:03", always nine wide.
    s += (QStringLiteral("  ") + oaToTime(g.time).toString(QStringLiteral("H:mm:ss"))).right(9);
    s += QStringLiteral("ﾚﾍﾞﾙ");
    s += QString::number(g.step);
    s += u'　';
    s += QString::number(g.result).rightJustified(5);
    s += QStringLiteral("秒 ");
    s += u'　';
    s += QString::number(g.learner).rightJustified(4);
    s += u' ';
    // Padding with five full-width blanks and cutting to six makes a name of one to six characters
    // exactly six wide and cuts longer names.
    s += (roster.nameOf(g.learner) + fill).left(6);
    s += u' ';
    s += roster.gradeLabelOf(g.learner);
    s += QStringLiteral("++");
    // Exactly five bytes are compared, the size of the site code array.
    const bool ours = site.hasCode && std::memcmp(g.siteTag.data(), site.code.data(), 5) == 0;
    s += ours ? site.text : QStringLiteral("他塾");
    return s;
}

void RecordListing::setRecords(QByteArray records)
{
    records_ = std::move(records);
    // Integer division drops a trailing partial record.
    const qint64 n = records_.size() / kGradeRecordSize;
    lines_.clear();
    lines_.reserve(size_t(n));
    const char* p = records_.constData();
    for (qint64 i = 0; i < n; ++i, p += kGradeRecordSize)
        if (gradeRecordStep(p) != 0)
            lines_.push_back(qint32(i));
    // With 12345 records the width is 5; up to 9999 records keep the width at 4.
    numberWidth_ = std::max<int>(4, int(QString::number(n).size()));
}

QByteArray RecordListing::recordBytes(int line) const
{
    // line must lie in 0..count()−1; it is not checked here or in record().
    return records_.mid(qsizetype(lines_[size_t(line)]) * kGradeRecordSize, kGradeRecordSize);
}

GradeRecord RecordListing::record(int line) const
{
    return decodeGradeRecord(records_.constData() + qsizetype(lines_[size_t(line)]) * kGradeRecordSize);
}

QString RecordListing::line(int line, const BrowserRoster& roster, const SiteMark& site) const
{
    return recordLine(recordNumber(line), numberWidth_, record(line), roster, site);
}
