#pragma once
// Widths and positions of the step menu's columns, in twips.

struct ColumnLayout {
    double width = 0;        // W, one column
    bool scrollBar = false;  // shown when more than four steps
    int scrollMax = 1;       // the scroll bar's maximum: the last four columns fit
};

ColumnLayout columnLayout(int stepCount);

// Left edge of column `step` when `firstVisible` is the leftmost column; a
// column that would start left of the form is parked at its right edge.
double columnLeft(int step, double firstVisible, double margin, double width, double formWidth);
