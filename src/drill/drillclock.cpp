#include "drillclock.h"

#include "platform/services.h"

#include <algorithm>
#include <cmath>

// One reading of the clock gives both the day and the time: two readings
// could fall on either side of midnight and mix two days.
double DrillClock::start()
{
    const QDateTime t = now();
    day_ = t.date();
    return secondsSinceMidnight(t);
}

double DrillClock::read() const
{
    const QDateTime t = now();
    const qint64 days = day_.isValid() ? std::max<qint64>(0, day_.daysTo(t.date())) : 0;
    return secondsSinceMidnight(t) + 86400.0 * double(days);
}

int elapsedWholeSeconds(double clock, double startTime)
{
    return int(std::nearbyint(clock - startTime));
}

int lastPassBoxToHide(int elapsed, int passTimeA)
{
    return std::min(elapsed - passTimeA + 9, 9) < 0 ? -1 : std::min(elapsed - passTimeA + 9, 9);
}

int lowestPassBoxToHide(int elapsed, int passTimeB)
{
    if (passTimeB < elapsed)
        return -1;
    const int i = passTimeB - elapsed;
    return i <= 9 ? 39 - i : -1;
}

