/*
 * Checks SortIndex, which sorts keys and items together over indexes 1..n, against hand-worked
 * cases and against MergeSortRange as the reference, and checks StableKeyOrder against
 * std::stable_sort. Both sorts are ascending. Among equal keys SortIndex leaves the reverse of the
 * input order, so sorting twice puts ties back in input order. StableKeyOrder keeps input order
 * unless it is asked for the reverse.
 */
#include "foundation/sortindex.h"
#include "support/fakes.h"

#include <algorithm>
#include <limits>
#include <random>

TEST(SortIndex, EqualKeysEndInReverseInputOrder)
{
    std::array<qint32, kMaxRankingKeys + 1> keys{};
    std::vector<Var> items(kLearnerSlots);
    const qint32 in[] = {3, 1, 3, 2};
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        keys[i + 1] = in[i];
        items[i + 1] = Var(names[i]);
    }
    // Trace: keys 3,1,3,2 with items a,b,c,d give 1 b, then 2 d, then the two 3s with c ahead of
    // a, the reverse of how they came in.
    SortIndex(4, keys, items);
    EXPECT_EQ((std::vector<qint32>{keys[1], keys[2], keys[3], keys[4]}), (std::vector<qint32>{1, 2, 3, 3}));
    EXPECT_EQ((QStringList{items[1].toText(), items[2].toText(), items[3].toText(), items[4].toText()}),
              (QStringList{"b", "d", "c", "a"}));
    // Run twice, equal keys come back in input order, as the rankings rely on.
    SortIndex(4, keys, items);
    EXPECT_EQ(items[3].toText(), QStringLiteral("a"));
    EXPECT_EQ(items[4].toText(), QStringLiteral("c"));
}

TEST(SortIndex, NoneOrOneEntryChangesNothingAndIndexZeroIsNeverTouched)
{
    // Index 0 holds a marker value that no call may move, since the sorted range starts at 1.
    qint32 keys[3] = {99, 5, 1};
    Var items[3] = {Var("zero"), Var("x"), Var("y")};
    SortIndex(0, keys, items);
    SortIndex(1, keys, items);
    EXPECT_EQ(keys[1], 5);
    EXPECT_EQ(keys[2], 1);
    // With two entries the keys 5,1 swap to 1,5, and the items x,y swap with them.
    SortIndex(2, keys, items);
    EXPECT_EQ(keys[0], 99);
    EXPECT_EQ(items[0].toText(), QStringLiteral("zero"));
    EXPECT_EQ(keys[1], 1);
    EXPECT_EQ(items[1].toText(), QStringLiteral("y"));
}

TEST(SortIndex, AFullRankingSortsAscendingAndReversesEveryRunOfEqualKeys)
{
    std::array<qint32, kMaxRankingKeys + 1> keys{};
    std::vector<Var> items(kLearnerSlots);
    const int n = 2000;
    for (int i = 1; i <= n; ++i) {
        // 7919 mod 97 is 62, which shares no factor with 97, so the keys run through all 97 values
        // 0..96 and each recurs about 20 times in 2000.
        keys[i] = (i * 7919) % 97;
        items[i] = Var(i);
    }
    SortIndex(qint16(n), keys, items);
    for (int i = 2; i <= n; ++i) {
        ASSERT_LE(keys[i - 1], keys[i]);
        if (keys[i - 1] == keys[i]) {
            // Items hold their input positions, so among equal keys they must fall strictly.
            ASSERT_GT(items[i - 1].toDouble(), items[i].toDouble()) << "equal keys in reverse input order";
        }
    }
}

TEST(SortIndex, LeavesExactlyTheOrderOfTheMergeSort)
{
    // Random keys with many ties, the extremes and negative keys; the order
    // of the plain merge sort over 1..n is the reference.
    std::mt19937 rng(11);
    for (int n : {2, 3, 7, 64, 333, 2000, 5001}) {
        // Spread 0 draws full 32-bit keys, spread 1 makes every drawn key 0, and spread 5 draws
        // -2..2, so ties range from none to all.
        for (int spread : {1, 5, 1000, 0}) {
            std::vector<qint32> keys(size_t(n) + 1, 0), refKeys;
            std::vector<Var> items(size_t(n) + 1), refItems;
            std::vector<qint32> numbers(size_t(n) + 1, 0);
            for (int i = 1; i <= n; ++i) {
                const qint32 k = spread == 0 ? qint32(rng()) : qint32(rng() % quint32(spread)) - spread / 2;
                // Every 97th and every 89th index takes the smallest and the largest qint32, so
                // the extremes are sorted too.
                keys[size_t(i)] = i % 97 == 0 ? std::numeric_limits<qint32>::min()
                                : i % 89 == 0 ? std::numeric_limits<qint32>::max()
                                              : k;
                // Every third item is text and the rest are numbers, so the item comparison checks
                // that both kinds travel with their keys.
                items[size_t(i)] = i % 3 ? Var(i) : Var(QString::number(i));
                numbers[size_t(i)] = i;
            }
            refKeys = keys;
            refItems = items;
            std::vector<qint32> keyWork(size_t(n) / 2 + 2);
            std::vector<Var> itemWork(size_t(n) / 2 + 2);
            MergeSortRange(1, qint16(n), refKeys.data(), keyWork.data(), refItems.data(), itemWork.data());

            // This copy is taken before sorting, so the qint32 items start from the same input as
            // the Var items.
            std::vector<qint32> numberKeys = keys;
            SortIndex(qint16(n), keys.data(), items.data());
            SortIndex(qint16(n), numberKeys.data(), numbers.data());
            ASSERT_EQ(keys, refKeys) << n << "/" << spread;
            ASSERT_EQ(numberKeys, refKeys);
            for (int i = 1; i <= n; ++i) {
                ASSERT_TRUE(items[size_t(i)] == refItems[size_t(i)]) << n << "/" << spread << " at " << i;
                ASSERT_EQ(numbers[size_t(i)], int(refItems[size_t(i)].toDouble()));
            }
        }
    }
}

namespace {
// StableKeyOrder against std::stable_sort, both ways, on keys that `key`
// draws: equal keys keep their input order (or its reverse when asked).
template <typename Key, typename Draw>
void expectStableOrder(std::mt19937& rng, Draw key)
{
    for (int n : {1, 2, 50, 3000}) {
        std::vector<Key> keys(static_cast<size_t>(n));
        for (auto& k : keys)
            k = key(rng);
        std::vector<int> expected(static_cast<size_t>(n)), got(static_cast<size_t>(n));
        for (bool reverse : {false, true}) {
            for (int i = 0; i < n; ++i)
                expected[size_t(i)] = reverse ? n - 1 - i : i;
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
            // Writes the sorted order into got as n input indexes.
            StableKeyOrder(keys.data(), n, got.data(), reverse);
            EXPECT_EQ(got, expected) << n << (reverse ? " reversed" : "");
        }
    }
}
}

TEST(StableKeyOrder, EqualKeysKeepTheirOrderOrTheReverse)
{
    std::mt19937 rng(5);
    expectStableOrder<qint32>(rng, [](std::mt19937& r) { return qint32(r() % 7) * (r() % 2 ? 100000 : -3); });
}

TEST(StableKeyOrder, SixtyFourBitKeysOrderBeyondThirtyTwoBits)
{
    // Keys that differ only above bit 31, or only below it, of both signs.
    std::mt19937 rng(11);
    expectStableOrder<qint64>(rng, [](std::mt19937& r) {
        // The second term adds 0, 1 or 2, or 0, -2^32 or -2^33. The latter differ only above bit
        // 31, so keys that are equal in their low 32 bits must still order by their high part.
        return (qint64(r() % 5) - 2) * 1'000'000'000'000LL + qint64(r() % 3) * (r() % 2 ? 1 : -4'294'967'296LL);
    });
}
