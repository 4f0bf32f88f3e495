#pragma once
// Cutting and padding of the fixed-layout lines of the listings.
#include <QString>

inline QString leftChars(const QString& s, int n) { return s.left(n); }
inline QString rightChars(const QString& s, int n) { return s.right(n); }
// Ideographic spaces (U+3000).
inline QString wideSpaces(int n) { return QString(n, QChar(0x3000)); }
// Plain text of a 4-byte real, rounded to seven significant digits with
// trailing zeros dropped: 1.5f is "1.5", 2.0f is "2", 0.1f is "0.1".
QString singleText(float f);
