#pragma once
// School years in the listings: the one-character mark of a learner's
// school year and the step menu's school-year filter.
#include "platform/variant.h"

#include <QString>

namespace Main1 {
// The one-character school-year mark: "①".."⑥" for 1..6, "Ⅰ".."Ⅲ" for 7..9,
// otherwise one full-width blank.
QString CourseMark(double n);

// The school-year filter of the listings.  filterText is the text of the
// step menu's school-year box (its caller passes it in).  1 when a learner
// of school year `grade` passes, 0 when not, empty for a filter text it does
// not know; callers count a learner only when the result equals 1.
Var GradeFilterMatch(double grade, const QString& filterText);
}
