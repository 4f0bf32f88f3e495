/*
 * Checks the school-year helpers. CourseMark gives a circled numeral for years 1 to 6, a Roman
 * numeral for 7 to 9, and a full-width space for anything else, a fraction included.
 * GradeFilterMatch returns 1 or 0 for the filter texts it knows and an empty Var for any other,
 * such as a half-width digit or an empty filter.
 */
#include "foundation/schoolyear.h"
#include "support/fakes.h"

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
