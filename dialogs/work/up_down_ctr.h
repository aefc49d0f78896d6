// The up-down control's rule: an arrow steps a whole-number position inside a
// range, starting from the number its associated edit holds, and the edit then
// shows the new position.
#pragma once

#include "platform/types.h"

#include <cstdint>

struct TUpDownCtr {
    std::int32_t Min = 0;
    std::int32_t Max = 100;
    std::int32_t Position = 0;
    std::int32_t Increment = 1;

    // One arrow press (direction 1 up, -1 down) with the associated edit's
    // text: a whole number there, brought into the range, is where the step
    // starts; any other text leaves the step to start at the position. True
    // when the edit is to show the new position (a step at a limit changes nothing).
    bool Step(const UnicodeString& associateText, int direction);
    // The position as the associated edit shows it.
    UnicodeString PositionText() const;
};
