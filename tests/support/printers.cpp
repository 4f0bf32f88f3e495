/*
 * Implements the GoogleTest printers and the parameter-name generator declared in printers.h,
 * writing each value as readable text.
 */
#include "printers.h"

void PrintTo(const QString& s, std::ostream* os)
{
    QString quoted(u'"');
    // Quotes and backslashes get a backslash, CR, LF and tab get their escapes, and other control
    // characters become \x with two hex digits, e.g. U+0001 prints as \x01.
    for (QChar c : s) {
        if (c == u'"' || c == u'\\')
            quoted += u'\\' + QString(c);
        else if (c == u'\r')
            quoted += QStringLiteral("\\r");
        else if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c == u'\t')
            quoted += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    quoted += u'"';
    *os << quoted.toStdString();
}

void PrintTo(const Var& v, std::ostream* os)
{
    // Numbers print with 17 significant digits, enough to tell apart doubles that differ only in
    // their last bits.
    if (v.isEmpty())
        *os << "(empty)";
    else if (v.isNumber())
        *os << QString::number(v.toDouble(), 'g', 17).toStdString();
    else
        PrintTo(v.toText(), os);
}

std::string TextParamName::of(const QString& text)
{
    std::string name;
    // Only ASCII letters and digits are kept: "Ab-1" becomes "Ab_1", and each non-ASCII character
    // becomes "_". An empty text gives "_".
    for (QChar c : text)
        name += (c.unicode() < 0x80 && c.isLetterOrNumber()) ? char(c.unicode()) : '_';
    return name.empty() ? std::string("_") : name;
}
