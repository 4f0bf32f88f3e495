#pragma once
// The ranking sort: a merge sort of a key array together with its
// companion array, with the order of equal keys that the rankings rely on,
// and the radix sort that finds that order in linear time.
#include "platform/variant.h"

#include <QtGlobal>
#include <array>
#include <vector>

// Sorts keys[1..n] ascending and moves items[1..n] along (merge sort).  Among
// equal keys the right half always goes first, so entries with equal keys
// end in the reverse of their input order; the rankings therefore run it
// twice in a row.  n of 0 or 1 changes nothing.  Both arrays must hold
// indices 0..n.
void SortIndex(qint16 n, qint32* keys, Var* items);
// The same order with plain numbers as the companion (roster positions, say).
void SortIndex(qint16 n, qint32* keys, qint32* items);
template <std::size_t N>
void SortIndex(qint16 n, std::array<qint32, N>& keys, std::vector<Var>& items)
{
    Q_ASSERT(std::size_t(n) < N && std::size_t(n) < items.size());
    SortIndex(n, keys.data(), items.data());
}
// The recursive step of the merge sort over lo..hi; the work arrays hold at
// least (hi − lo) ÷ 2 + 2 entries.  SortIndex leaves exactly the order that
// this merge sort over 1..n leaves, found by a radix sort instead.
void MergeSortRange(qint16 lo, qint16 hi, qint32* keys, qint32* keyWork, Var* items, Var* itemWork);

// The positions 0..n−1 of keys[0..n−1] in ascending key order, written to
// order[0..n−1]; equal keys keep their input order, or with reverseInput
// come in the reverse of it.  A radix sort: linear in n.
void StableKeyOrder(const qint32* keys, int n, int* order, bool reverseInput = false);
void StableKeyOrder(const qint64* keys, int n, int* order, bool reverseInput = false);
