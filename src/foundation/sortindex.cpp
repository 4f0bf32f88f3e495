#include "sortindex.h"

#include <algorithm>
#include <vector>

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
