#include "dates.h"

#include <cmath>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace {
const QDate kEpoch(1899, 12, 30);
}

double toOaDate(const QDate& d)
{
    return double(kEpoch.daysTo(d));
}

double toOaTime(const QTime& t)
{
    return t.msecsSinceStartOfDay() / 86400000.0;
}

double toOaDateTime(const QDateTime& dt)
{
    return toOaDate(dt.date()) + toOaTime(dt.time());
}

bool isRealDay(double oa)
{
    constexpr double kFirstDay = -657434;   // 100-01-01
    constexpr double kAfterLastDay = 2958466; // 10000-01-01
    return oa > kFirstDay - 1 && oa < kAfterLastDay;
}

QDate oaToDate(double oa)
{
    if (!isRealDay(oa))
        return QDate();
    // Negative dates count the fraction away from the epoch, so the day is
    // the whole part truncated towards zero.
    return kEpoch.addDays(qint64(std::trunc(oa)));
}

QTime oaToTime(double oa)
{
    if (!isRealDay(oa))
        return QTime(0, 0);
    const double frac = std::fabs(oa - std::trunc(oa));
    qint64 secs = qint64(std::llround(frac * 86400.0));
    if (secs >= 86400)
        secs = 86399;
    return QTime(0, 0).addSecs(int(secs));
}

QString shortDateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

QString eraDateText(const QDate& d)
{
    UErrorCode err = U_ZERO_ERROR;
    const icu::Locale locale("ja_JP@calendar=japanese");
    // "y=latn" keeps the year in digits where ICU would write 元 for the
    // first year of an era.
    icu::SimpleDateFormat fmt(icu::UnicodeString::fromUTF8("GGGGy年 M月 dd日（E）"),
                              icu::UnicodeString::fromUTF8("y=latn"), locale, err);
    if (U_FAILURE(err))
        return d.toString(QStringLiteral("yyyy年 M月 dd日"));
    // Noon of that day in the formatter's own time zone, built through the
    // Gregorian calendar so the year is not taken as a year of an era.
    icu::GregorianCalendar greg(fmt.getTimeZone(), err);
    greg.clear();
    greg.set(d.year(), d.month() - 1, d.day(), 12, 0, 0);
    const UDate when = greg.getTime(err);
    icu::UnicodeString out;
    fmt.format(when, out);
    std::string utf8;
    out.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}
