/*
 * Turns a learner's school year into its one-character listing mark and tests a school year
 * against the school-year filter text. Neither function keeps any state between calls apart from
 * the mark table, which is built once.
 */
#include "schoolyear.h"

#include <array>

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
    // Only whole numbers 1 to 9 pick a mark. For example, 3 gives marks[3], while 3.5, 0 or 10
    // fall through to marks[0], the blank.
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
    // The position in `single` is the year, so "中１" at index 6 matches grade 7.
    for (int y = 1; y <= 9; ++y)
        if (filterText == single[y - 1])
            return result(grade == y);
    return Var();
}

}
