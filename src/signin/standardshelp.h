#pragma once
// The standards editor's help texts: what each column of the table means,
// shown beside the grid for the column of the current cell.  The older
// revision words three of them differently.
#include <QString>

// The help text of a grid column (0..12), for the newer or older revision:
// its lines joined by CR LF; empty for columns 0 and 10..12.
QString standardsColumnHelp(int column, bool olderRevision);
