#include "helpers.h"

#include "state.h"
#include "platform/forms.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <vector>

void waitWhileYielding(int ms)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(ulong(std::max(ms, 0)));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

void MergeSortRange(qint16 lo, qint16 hi, qint32* keys, qint32* keyWork, Var* items, Var* itemWork)
{
    if (lo >= hi)
        return;
    const qint16 mid = qint16((int(lo) + int(hi)) / 2);
    MergeSortRange(lo, mid, keys, keyWork, items, itemWork);
    MergeSortRange(qint16(mid + 1), hi, keys, keyWork, items, itemWork);

    const int leftCount = mid - lo + 1;
    for (int w = 0; w < leftCount; ++w) {
        keyWork[w] = keys[lo + w];
        itemWork[w] = items[lo + w];
    }
    int right = mid + 1, w = 0, out = lo;
    while (right <= hi && w < leftCount) {
        // Only a strictly smaller left key goes first: among equal keys the
        // right half leads.
        if (keyWork[w] < keys[right]) {
            keys[out] = keyWork[w];
            items[out] = itemWork[w];
            ++w;
        } else {
            keys[out] = keys[right];
            items[out] = items[right];
            ++right;
        }
        ++out;
    }
    for (; w < leftCount; ++w, ++out) {
        keys[out] = keyWork[w];
        items[out] = itemWork[w];
    }
}

void SortIndex(qint16 n, qint32* keys, Var* items)
{
    if (n < 2)
        return;
    const int workSize = n / 2 + 2;
    std::vector<qint32> keyWork(workSize);
    std::vector<Var> itemWork(workSize);
    MergeSortRange(1, n, keys, keyWork.data(), items, itemWork.data());
}

namespace Main1 {

QString CourseMark(double n)
{
    static const char16_t marks[] = u"①②③④⑤⑥ⅠⅡⅢ";
    if (n >= 1 && n <= 9 && n == double(int(n)))
        return QString(QChar(marks[int(n) - 1]));
    return QStringLiteral("　");
}

Var GradeFilterMatch(double grade, const QString& filterText)
{
    auto result = [](bool match) { return Var(match ? 1 : 0); };
    if (filterText == QStringLiteral("全学年") || filterText == QStringLiteral("家族"))
        return Var(1);
    if (filterText == QStringLiteral("小学生全体"))
        return result(grade >= 1 && grade <= 6);
    if (filterText == QStringLiteral("中学生全体"))
        return result(grade >= 7 && grade <= 9);
    static const QString single[] = {
        QStringLiteral("小１"), QStringLiteral("小２"), QStringLiteral("小３"),
        QStringLiteral("小４"), QStringLiteral("小５"), QStringLiteral("小６"),
        QStringLiteral("中１"), QStringLiteral("中２"), QStringLiteral("中３"),
    };
    for (int y = 1; y <= 9; ++y)
        if (filterText == single[y - 1])
            return result(grade == y);
    return Var();
}

void StartDrill()
{
    G.drillDone = 0;
    G.finishing = 0;
    G.judging = 0;
    G.reviewingAnswer = 0;
    G.timedOut = 0;
    G.correctCount = 0;
    yieldToEvents();
    Forms::show(QStringLiteral("MainFrm"));
}

}
