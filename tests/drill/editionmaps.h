#pragma once
// The real maps of the four editions, as the programs carry them: the
// pictures from the compiled-in resources, the region file from the
// editions' sources (UTF-8 there, CP932 in an installation).
#include "drill/regionfile.h"
#include "platform/textfile.h"

#include <QFile>
#include <QImage>
#include <QString>

inline QString editionRegionSource(const QString& edition)
{
    QFile f(QStringLiteral(EDITIONS_SOURCE_DIR) + u'/' + edition + QStringLiteral("/regions.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

inline QImage editionPicture(const QString& edition, const char* which)
{
    return QImage(QStringLiteral(":/maps/%1/%2.png").arg(edition, QString::fromUtf8(which)));
}
