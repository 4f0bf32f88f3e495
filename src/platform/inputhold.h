#pragma once
// Waiting (for a sound, for a lock another machine holds) keeps the event
// loop running so that timers tick and the screen paints, but the user's
// clicks and keys must not be handled inside the handler that waits: a key
// handled there runs before the rest of the key that started the wait.
// While an InputHold lives, the clicks and keys that reach the application
// are held back; once the last hold has ended and the waiting handler has
// returned to the event loop, they are handed on one at a time, in the order
// they came.  Input that comes while held input is still waiting to be handed
// on queues up behind it, so nothing overtakes.
//
// A modal dialog opened during the wait (a message box of a timer's handler)
// still takes its own clicks and keys, or the wait could never end.

class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};

// Whether clicks or keys are being held back or wait to be handed on.
bool inputHeld();
