#include "platform/collation.h"

#include <gtest/gtest.h>

TEST(Collation, NamesSortInJapaneseOrderAndEqualNamesKeepTheirPlaces)
{
    // Voiced kana stand beside their plain ones, ヴ with ウ, and the
    // hiragana and katakana of one reading together; code point order
    // would put every one of these pairs the other way round.
    struct Case { const char* before; const char* after; };
    const Case cases[] = {
        {"ヴィント地方", "ラウム盆地"},
        {"ガルト州", "カレス州"},
        {"カワ", "かわら"},
        {"アオバ", "あかね"},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.before), b = QString::fromUtf8(c.after);
        EXPECT_TRUE(japaneseLess(a, b)) << c.before << " < " << c.after;
        EXPECT_FALSE(japaneseLess(b, a)) << c.after << " < " << c.before;
        EXPECT_TRUE(b < a) << "code point order is the other way round";
    }
    QStringList names{"ラウム盆地", "ガルト州", "ヴィント地方", "ガルト州", "カレス州"};
    sortJapanese(names);
    EXPECT_EQ(names, (QStringList{"ヴィント地方", "ガルト州", "ガルト州", "カレス州", "ラウム盆地"}));
}
