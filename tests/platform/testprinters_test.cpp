// The tests' own printing: values in failures and the names of
// parameterised tests read as text.
#include "support/printers.h"

// QString values print quoted with their characters kept as they are, including non-ASCII ones;
// inside the quotes a quote, backslash, CR, LF and control byte are escaped. Var values print as
// what they hold: a number bare, a text quoted (so "0123" keeps its zero), and an empty one as
// (empty).
TEST(TestPrinters, TextsAndVariantsPrintAsWhatTheyHold)
{
    const struct { std::string printed; const char* expected; } cases[] = {
        {::testing::PrintToString(QStringLiteral("Talvora")), "\"Talvora\""},
        {::testing::PrintToString(QStringLiteral("起動後0分")), "\"起動後0分\""},
        {::testing::PrintToString(QStringLiteral("a\"b\\c\r\n\x01")), "\"a\\\"b\\\\c\\r\\n\\x01\""},
        {::testing::PrintToString(Var(123)), "123"},
        {::testing::PrintToString(Var(20.0 / 24 + 23.0 / 1440)), "0.84930555555555554"},
        {::testing::PrintToString(Var(QStringLiteral("0123"))), "\"0123\""},
        {::testing::PrintToString(Var()), "(empty)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, c.expected);
}

TEST(TestPrinters, TextParametersNameTheirTests)
{
    // The name comes from a QString or a narrow string alike; ASCII letters and digits pass
    // through.
    EXPECT_EQ(TextParamName::of(QStringLiteral("Talvora")), "Talvora");
    EXPECT_EQ(TextParamName::of("Dravik"), "Dravik");
    // Each character that is not an ASCII letter or digit becomes one underscore, the hyphen
    // included: five characters give five.
    EXPECT_EQ(TextParamName::of(QStringLiteral("小1-先生")), "_1___");
    // An empty text still gives a one-character name, so no test name is left empty.
    EXPECT_EQ(TextParamName::of(QString()), "_");
}
