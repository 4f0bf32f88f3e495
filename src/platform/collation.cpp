/*
 * Compares and sorts names through one Japanese-locale collator, built on first use and shared by
 * every call.
 */
#include "collation.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {
const QCollator& japanese()
{
    static const QCollator c = [] {
        QCollator c{QLocale(QLocale::Japanese, QLocale::Japan)};
        // Case counts, so names that differ only in case are not equal.
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return c;
}
}

bool japaneseLess(const QString& a, const QString& b)
{
    return japanese().compare(a, b) < 0;
}

void sortJapanese(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), japaneseLess);
}
