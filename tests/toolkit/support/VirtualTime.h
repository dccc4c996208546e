#pragma once

#include "CTimer.h"

// Virtual time for one scope: on while the guard lives, off again however the test leaves
// it, so that a failed assertion never hands virtual time on to the tests after it.
class VirtualTime
{
public:
    VirtualTime() { CTimer::useVirtualTime(true); }
    ~VirtualTime() { CTimer::useVirtualTime(false); }
    VirtualTime(const VirtualTime &) = delete;
    VirtualTime &operator=(const VirtualTime &) = delete;
};
