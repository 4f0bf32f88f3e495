#include "modprint.h"

QString ModPrint::cell(int row, int column) const
{
    if (row < 0 || row >= int(sheetText.size()) || column < 0 || column >= kColumns)
        return QString();
    return sheetText[size_t(row)][size_t(column)];
}

QString& ModPrint::at(int row, int column)
{
    Q_ASSERT(row >= 0 && column >= 0 && column < kColumns);
    // The resize may move the rows, so references returned by earlier calls can stop being valid.
    if (row >= int(sheetText.size()))
        sheetText.resize(size_t(row) + 1);
    return sheetText[size_t(row)][size_t(column)];
}

ModPrint& modPrint()
{
    static ModPrint block;
    return block;
}
