/*
 * Sizes the step menu's columns: up to four steps share one width, while more steps get four-wide
 * columns and a scroll bar.
 */
#include "columns.h"

#include <algorithm>

ColumnLayout columnLayout(int stepCount)
{
    ColumnLayout c;
    if (stepCount <= 4) {
        // Two steps give 7296 twips each; zero steps count as one.
        c.width = 14592.0 / std::max(stepCount, 1);
        c.scrollBar = false;
        c.scrollMax = 1;
    } else {
        c.width = 13824.0 / 4;
        c.scrollBar = true;
        c.scrollMax = stepCount - 3;
    }
    return c;
}

double columnLeft(int step, double firstVisible, double margin, double width, double formWidth)
{
    const double l = margin + (step - firstVisible) * width;
    return l < 0 ? formWidth : l;
}
