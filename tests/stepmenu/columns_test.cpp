/*
 * Checks how columnLayout sizes the step columns and sets the scroll range for a step count, and
 * how columnLeft places a step's column once a given step is scrolled to the margin.
 */
#include "stepmenu/columns.h"

#include <gtest/gtest.h>

TEST(Columns, WidthsAndScrollBarForThreeAndNineSteps)
{
    const ColumnLayout three = columnLayout(3);
    // 3 × 4864 and 4 × 3648 both come to 14592, so three or four steps share one total width and
    // need no scroll bar.
    EXPECT_DOUBLE_EQ(three.width, 4864);
    EXPECT_FALSE(three.scrollBar);
    EXPECT_EQ(three.scrollMax, 1);

    const ColumnLayout four = columnLayout(4);
    EXPECT_DOUBLE_EQ(four.width, 3648);
    EXPECT_FALSE(four.scrollBar);

    const ColumnLayout nine = columnLayout(9);
    EXPECT_DOUBLE_EQ(nine.width, 3456);
    EXPECT_TRUE(nine.scrollBar);
    EXPECT_EQ(nine.scrollMax, 6);
}

TEST(Columns, ColumnsLeftOfTheFormAreParkedAtItsRightEdge)
{
    const double margin = 307.2, w = 3456, form = 15360;
    EXPECT_DOUBLE_EQ(columnLeft(1, 1, margin, w, form), margin);
    EXPECT_DOUBLE_EQ(columnLeft(3, 1, margin, w, form), margin + 2 * w);
    // Scrolled to 6: step 6 at the margin, 1 to 5 parked.
    for (int step = 1; step <= 5; ++step)
        EXPECT_DOUBLE_EQ(columnLeft(step, 6, margin, w, form), form) << step;
    EXPECT_DOUBLE_EQ(columnLeft(6, 6, margin, w, form), margin);
    // Step 9 lies 9 − 6 = 3 column widths right of the margin.
    EXPECT_DOUBLE_EQ(columnLeft(9, 6, margin, w, form), margin + 3 * w);
}
