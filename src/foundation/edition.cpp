/*
 * One static Edition, replaced whole by setEdition, read through edition().
 */
#include "edition.h"

namespace {
Edition& current()
{
    static Edition e;
    return e;
}
}

const Edition& edition() { return current(); }
void setEdition(const Edition& e) { current() = e; }
