/*
 * Writes a 4-byte real as text with seven significant digits.
 */
#include "linetext.h"

QString singleText(float f)
{
    return QString::number(double(f), 'g', 7);
}
