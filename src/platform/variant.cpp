/*
 * Converts Var values both ways: a text reads as its leading number, found by a regular
 * expression, and a number becomes decimal text.
 */
#include "variant.h"

#include <QRegularExpression>
#include <cmath>

double leadingNumber(const QString& s)
{
    // Leading blanks, a sign, digits with an optional point, then an exponent: " 1.5e2x" captures
    // "1.5e2", which is 150.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const auto m = re.match(s);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString numberText(double n)
{
    // Whole numbers under 1e15 print through qint64, so 1e3 gives "1000" rather than exponent
    // form.
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 15);
}

double Var::toDouble() const
{
    if (auto p = std::get_if<double>(&v_))
        return *p;
    if (auto p = std::get_if<QString>(&v_))
        return leadingNumber(*p);
    return 0.0;
}

QString Var::toText() const
{
    if (auto p = std::get_if<QString>(&v_))
        return *p;
    if (auto p = std::get_if<double>(&v_))
        return numberText(*p);
    return {};
}
