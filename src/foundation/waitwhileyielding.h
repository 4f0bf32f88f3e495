#pragma once

// Waits ms milliseconds while the event loop keeps running: timers tick,
// and clicks and keys are held until the waiting handler is done
// (InputHold).
void waitWhileYielding(int ms);
