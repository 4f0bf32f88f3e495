#pragma once

// Whole minutes since sign-in at `secondsNow`, for a sign-in at
// `startSeconds` (both seconds since midnight); a start less than a minute
// ahead of the clock reads 0, one further ahead was before midnight and
// counts on past it.  The drill's header and the step menu show it.
int minutesSinceSignIn(double secondsNow, int startSeconds);
