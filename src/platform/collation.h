#pragma once
// Names in Japanese order, as a sorted list box shows them on a Japanese
// desktop: ICU's collation for Japanese (kana by their reading order, voiced
// kana beside their plain ones), not the order of the code points.
#include <QString>
#include <QStringList>

// True when a comes before b in Japanese order.
bool japaneseLess(const QString& a, const QString& b);
// Sorts in Japanese order; equal names keep their order.
void sortJapanese(QStringList& names);
