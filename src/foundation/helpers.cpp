#include "helpers.h"

#include "formnames.h"
#include "state.h"
#include "platform/forms.h"
#include "platform/inputhold.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

void waitWhileYielding(int ms)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(ulong(std::max(ms, 0)));
        return;
    }
    // Timers tick and the screen paints; the user's clicks and keys wait
    // until the handler that waits has finished.
    InputHold hold;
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

namespace {
// LSD radix sort over the bytes of the key (sign bit flipped so that
// unsigned order is signed order); each pass is stable, so equal keys keep
// the order they came in.  A byte that every key shares is skipped.  The
// work space is kept between calls: the rankings sort many arrays of the
// same length.
template <class Key, class U>
void stableKeyOrder(const Key* keys, int n, int* order, bool reverseInput)
{
    static_assert(sizeof(Key) == sizeof(U));
    constexpr int kBytes = int(sizeof(U));
    constexpr U kSign = U(1) << (8 * kBytes - 1);
    if (n <= 0)
        return;
    thread_local std::vector<U> kBuf, kTmpBuf;
    thread_local std::vector<int> idxBuf, idxTmpBuf;
    for (auto* v : {&kBuf, &kTmpBuf})
        if (v->size() < size_t(n))
            v->resize(size_t(n));
    for (auto* v : {&idxBuf, &idxTmpBuf})
        if (v->size() < size_t(n))
            v->resize(size_t(n));
    U* k = kBuf.data();
    U* kTmp = kTmpBuf.data();
    int* idx = idxBuf.data();
    int* idxTmp = idxTmpBuf.data();
    int counts[kBytes][256] = {};
    for (int i = 0; i < n; ++i) {
        const int at = reverseInput ? n - 1 - i : i;
        const U u = U(keys[at]) ^ kSign;
        k[i] = u;
        idx[i] = at;
        for (int b = 0; b < kBytes; ++b)
            ++counts[b][(u >> (8 * b)) & 0xFF];
    }
    for (int b = 0; b < kBytes; ++b) {
        int* c = counts[b];
        const int shift = 8 * b;
        if (c[(k[0] >> shift) & 0xFF] == n)
            continue;
        int sum = 0;
        for (int v = 0; v < 256; ++v) {
            const int here = c[v];
            c[v] = sum;
            sum += here;
        }
        for (int i = 0; i < n; ++i) {
            const U u = k[i];
            const int to = c[(u >> shift) & 0xFF]++;
            kTmp[to] = u;
            idxTmp[to] = idx[i];
        }
        std::swap(k, kTmp);
        std::swap(idx, idxTmp);
    }
    std::copy(idx, idx + n, order);
}
}

void StableKeyOrder(const qint32* keys, int n, int* order, bool reverseInput)
{
    stableKeyOrder<qint32, quint32>(keys, n, order, reverseInput);
}

void StableKeyOrder(const qint64* keys, int n, int* order, bool reverseInput)
{
    stableKeyOrder<qint64, quint64>(keys, n, order, reverseInput);
}

namespace {
// Positions 1..n in the order SortIndex leaves them: keys ascending, equal
// keys in the reverse of their input order (as the merge sort puts them),
// applied to keys[1..n].
std::vector<int> sortIndexOrder(qint16 n, qint32* keys)
{
    std::vector<int> order(static_cast<size_t>(n));
    StableKeyOrder(keys + 1, n, order.data(), true);
    std::vector<qint32> sorted(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        sorted[size_t(j)] = keys[order[size_t(j)] + 1];
    std::copy(sorted.begin(), sorted.end(), keys + 1);
    return order;
}
}

void SortIndex(qint16 n, qint32* keys, Var* items)
{
    if (n < 2)
        return;
    const std::vector<int> order = sortIndexOrder(n, keys);
    std::vector<Var> moved(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        moved[size_t(j)] = std::move(items[order[size_t(j)] + 1]);
    std::move(moved.begin(), moved.end(), items + 1);
}

void SortIndex(qint16 n, qint32* keys, qint32* items)
{
    if (n < 2)
        return;
    const std::vector<int> order = sortIndexOrder(n, keys);
    std::vector<qint32> moved(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        moved[size_t(j)] = items[order[size_t(j)] + 1];
    std::copy(moved.begin(), moved.end(), items + 1);
}

namespace Main1 {

QString CourseMark(double n)
{
    // Made once: the rankings ask for a mark per learner.
    static const std::array<QString, 10> marks = [] {
        static const char16_t chars[] = u"　①②③④⑤⑥ⅠⅡⅢ";
        std::array<QString, 10> m;
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = QString(QChar(chars[i]));
        return m;
    }();
    if (n >= 1 && n <= 9 && n == double(int(n)))
        return marks[size_t(n)];
    return marks[0];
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
    Forms::show(FormName::MainFrm);
}

}

int minutesSinceSignIn(double secondsNow, int startSeconds)
{
    // The seconds gone by, rounded down, in whole minutes with the
    // remainder dropped.  A start less than a minute ahead of the clock (a
    // sign-in time rounded up to the next second, a clock set back a
    // little) thus reads 0; only a start a minute or more ahead, whose
    // count would be below zero, lies before midnight and counts on past
    // it.  The minute ahead is measured before the rounding down: 59.5
    // seconds ahead is less than a minute, though it rounds down to −60.
    double s = secondsNow - startSeconds;
    if (s <= -60)
        s += 86400;
    return std::max(0, int(std::floor(s))) / 60;
}
