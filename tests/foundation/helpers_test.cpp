#include "foundation/basefrm.h"
#include "foundation/frmver.h"
#include "foundation/helpers.h"
#include "support/fakes.h"
#include "platform/forms.h"

#include <QLabel>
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
    qint32 keys[3] = {99, 5, 1};
    Var items[3] = {Var("zero"), Var("x"), Var("y")};
    SortIndex(0, keys, items);
    SortIndex(1, keys, items);
    EXPECT_EQ(keys[1], 5);
    EXPECT_EQ(keys[2], 1);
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
        keys[i] = (i * 7919) % 97;
        items[i] = Var(i);
    }
    SortIndex(qint16(n), keys, items);
    for (int i = 2; i <= n; ++i) {
        ASSERT_LE(keys[i - 1], keys[i]);
        if (keys[i - 1] == keys[i]) {
            ASSERT_GT(items[i - 1].toDouble(), items[i].toDouble()) << "equal keys in reverse input order";
        }
    }
}

TEST(CourseMark, MarksOfTheSchoolYears)
{
    const QString marks[] = {"①", "②", "③", "④", "⑤", "⑥", "Ⅰ", "Ⅱ", "Ⅲ"};
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(Main1::CourseMark(n), marks[n - 1]);
    for (double n : {0.0, 10.0, -1.0, 2.5})
        EXPECT_EQ(Main1::CourseMark(n), QStringLiteral("　")) << n;
}

TEST(GradeFilterMatch, FilterTexts)
{
    struct Case { const char* filter; double grade; Var expected; };
    const Case cases[] = {
        {"全学年", 0, Var(1)},      {"家族", 12, Var(1)},
        {"小学生全体", 6, Var(1)},  {"小学生全体", 7, Var(0)},  {"小学生全体", 0, Var(0)},
        {"中学生全体", 7, Var(1)},  {"中学生全体", 9, Var(1)},  {"中学生全体", 10, Var(0)},
        {"小１", 1, Var(1)},        {"小１", 2, Var(0)},        {"小６", 6, Var(1)},
        {"中１", 7, Var(1)},        {"中３", 9, Var(1)},        {"中２", 9, Var(0)},
        {"小1", 1, Var()},          {"", 1, Var()},             {"高１", 10, Var()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Main1::GradeFilterMatch(c.grade, QString::fromUtf8(c.filter)), c.expected)
            << c.filter << " " << c.grade;
}

TEST(MinutesSinceSignIn, AStartUnderAMinuteAheadReadsZeroAndOneFurtherAheadWasBeforeMidnight)
{
    // Seconds gone by, rounded down, in whole minutes with the remainder
    // dropped: a start less than a minute ahead of the clock (a sign-in
    // time rounded up, a clock set back a little) reads 0, a fraction of a
    // second short of the minute too, though the seconds round down to −60;
    // a start a minute or more ahead was signed in before midnight and
    // counts on past it.
    struct Case {
        double now;
        int start;
        int minutes;
    };
    const Case cases[] = {
        {700, 100, 10},
        {159.9, 100, 0},
        {160, 100, 1},
        {100, 100, 0},
        {100.8, 101, 0},             // under a second ahead
        {100, 101, 0},               // exactly a second ahead
        {99.5, 101, 0},
        {41, 100, 0},                // 59 seconds ahead
        {40.5, 100, 0},              // 59.5 seconds ahead: still under a minute
        {40.001, 100, 0},            // 59.999 seconds ahead
        {0.5, 60, 0},                // 59.5 seconds ahead, just after midnight
        {40, 100, 1439},             // exactly a minute ahead: signed in 23 h 59 min ago
        {39.5, 100, 1438},           // 60.5 seconds ahead: 23 h 58 min 59.5 s ago
        {0, 86400 - 1, 0},           // a second to midnight, the clock just past it
        {0.2, 86400, 0},             // signed in at 23:59:59.6, rounded up
        {25, 86380, 0},
        {3 * 60 + 5, 86400 - 600, 13},
        {86400 - 1, 86400 - 3600 - 59, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(minutesSinceSignIn(c.now, c.start), c.minutes) << c.now << " − " << c.start;
}

namespace {
class FakeDrill : public Form {
public:
    FakeDrill() : Form(QStringLiteral("MainFrm")) {}
    int activations = 0;
    qint16 finishingSeen = -1;

protected:
    void onActivate() override
    {
        ++activations;
        finishingSeen = G.finishing;
    }
};
}

class SmallScreens : public ProgramTest {};

TEST_F(SmallScreens, StartDrillClearsTheDrillFlagsAndShowsTheDrillForm)
{
    Forms::registerForm(QStringLiteral("MainFrm"), [] { return new FakeDrill; });
    G.drillDone = G.finishing = G.judging = G.reviewingAnswer = G.timedOut = 1;
    G.correctCount = 12;
    G.answerVerdict = 2;
    Main1::StartDrill();
    auto* drill = static_cast<FakeDrill*>(Forms::find(QStringLiteral("MainFrm")));
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(Forms::active(), drill);
    EXPECT_EQ(drill->activations, 1);
    EXPECT_EQ(drill->finishingSeen, 0) << "the flags are cleared before the drill activates";
    EXPECT_EQ(G.drillDone + G.judging + G.reviewingAnswer + G.timedOut + G.correctCount, 0);
    EXPECT_EQ(G.answerVerdict, 2) << "only the six flags are cleared";
}

TEST_F(SmallScreens, TheWaitBackdrop)
{
    auto* b = Forms::show<BASEFRM>();
    EXPECT_EQ(b->Label19->text(), QStringLiteral("Just a moment, please."));
    EXPECT_EQ(b->palette().color(QPalette::Window), QColor(0x00, 0x80, 0x80));
    EXPECT_DOUBLE_EQ(b->Label19->font().pointSizeF(), 26.25);
    Forms::unload(b);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("BASEFRM")));
}

TEST_F(SmallScreens, TheAboutBoxShowsEachEditionsVersion)
{
    const std::pair<const char*, const char*> versions[] = {
        {"Talvora", "Version1.0.19"}, {"Sembrin", "Version1.0.14"},
        {"Quellan", "Version1.0.17"}, {"Dravik", "Version1.0.15"},
    };
    for (const auto& [ed, line] : versions) {
        useEdition(QString::fromUtf8(ed));
        G.regionTitle = QString::fromUtf8(ed);
        auto* f = Forms::show<frmver>();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        EXPECT_EQ(f->Label1->text(), QString::fromUtf8(ed));
        EXPECT_EQ(f->Label2->text(), QString::fromUtf8(line));
        EXPECT_EQ(f->Label4->text(), QStringLiteral("Kobaltia"));
        f->Command1_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmver"))) << "O.K. unloads the about box";
    }
}

TEST(SortIndex, LeavesExactlyTheOrderOfTheMergeSort)
{
    // Random keys with many ties, the extremes and negative keys; the order
    // of the plain merge sort over 1..n is the reference.
    std::mt19937 rng(11);
    for (int n : {2, 3, 7, 64, 333, 2000, 5001}) {
        for (int spread : {1, 5, 1000, 0}) {
            std::vector<qint32> keys(size_t(n) + 1, 0), refKeys;
            std::vector<Var> items(size_t(n) + 1), refItems;
            std::vector<qint32> numbers(size_t(n) + 1, 0);
            for (int i = 1; i <= n; ++i) {
                const qint32 k = spread == 0 ? qint32(rng()) : qint32(rng() % quint32(spread)) - spread / 2;
                keys[size_t(i)] = i % 97 == 0 ? std::numeric_limits<qint32>::min()
                                : i % 89 == 0 ? std::numeric_limits<qint32>::max()
                                              : k;
                items[size_t(i)] = i % 3 ? Var(i) : Var(QString::number(i));
                numbers[size_t(i)] = i;
            }
            refKeys = keys;
            refItems = items;
            std::vector<qint32> keyWork(size_t(n) / 2 + 2);
            std::vector<Var> itemWork(size_t(n) / 2 + 2);
            MergeSortRange(1, qint16(n), refKeys.data(), keyWork.data(), refItems.data(), itemWork.data());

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
        return (qint64(r() % 5) - 2) * 1'000'000'000'000LL + qint64(r() % 3) * (r() % 2 ? 1 : -4'294'967'296LL);
    });
}
