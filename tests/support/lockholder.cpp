#include "lockholder.h"

#include <gtest/gtest.h>

std::unique_ptr<QProcess> holdGradeFileLock(const QString& folder)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(GRADEFILE_HELPER), {QStringLiteral("hold"), folder});
    EXPECT_TRUE(p->waitForStarted());
    while (!p->canReadLine() && p->waitForReadyRead(5000)) {
    }
    EXPECT_EQ(p->readLine().trimmed(), QByteArray("locked"));
    return p;
}

void releaseGradeFileLock(QProcess& holder)
{
    holder.write("release\n");
    holder.closeWriteChannel();
}
