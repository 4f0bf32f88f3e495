#pragma once
// Waiting (for a sound, for a lock another machine holds) keeps the event
// loop running so that timers tick and the screen paints, but the user's
// input must not be handled inside the handler that waits: a key handled
// there runs before the rest of the key that started the wait.
//
// While an InputHold lives, and until the keys it held have been handed on,
// the screen does not answer the mouse: clicks, drags and wheel turns made
// meanwhile are dropped, and the busy cursor says so.  Held back and handed
// on later, a click would land on whatever stands under the pointer once the
// wait is over (a list read again after a deletion has another line there),
// not on what the user clicked.  Only the release of a button pressed before
// the wait is held, so that the press it belongs to ends as it would have;
// the release of a dropped press is dropped too.
//
// Keys are held back; once the last hold has ended and the waiting handler
// has returned to the event loop, they are handed on one at a time, in the
// order they came.  Keys that come while held input is still waiting to be
// handed on queue up behind it, so nothing overtakes.
//
// A modal dialog opened during the wait (a message box of a timer's handler)
// still takes its own clicks and keys, with the ordinary cursor, or the wait
// could never end.

class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};

// Whether a wait holds input now, or held input waits to be handed on.
bool inputHeld();
