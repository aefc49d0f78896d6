// The up-down control's step: from the whole number in its edit (else from its
// own position), by its increment, inside its range.
#include "dialogs/work/up_down_ctr.h"

#include "platform/text.h"

#include <gtest/gtest.h>

TEST(UpDown, StepsFromTheEditsNumberInsideTheRange)
{
    const struct {
        const char16_t* text;
        int min, max, position, direction;
        bool changed;
        int after;
    } cases[] = {
        {u"5", 0, 10, 0, 1, true, 6},        // the edit's number, not the position
        {u"5", 0, 10, 7, -1, true, 4},       //
        {u"10", 0, 10, 10, 1, false, 10},    // at the top
        {u"-1", -1, 100, -1, -1, false, -1}, // at the bottom
        {u"-1", -1, 100, 0, 1, true, 0},     //
        {u"2.5", -1, 50, 3, 1, true, 4},     // no whole number: from the position
        {u"", 0, 10, 3, -1, true, 2},        //
        {u"abc", 0, 10, 0, -1, false, 0},    //
        {u"150", -1, 100, 0, 1, true, 100},  // a number over the range comes back to it
        {u"2147483647", 0, 2147483647, 0, 1, false, 2147483647},
        {u"99999999999", 0, 2147483647, 0, -1, true, 2147483646},
    };
    for (const auto& c : cases) {
        TUpDownCtr ud{c.min, c.max, c.position, 1};
        EXPECT_EQ(ud.Step(c.text, c.direction), c.changed) << platform::Utf16ToUtf8(c.text) << " " << c.direction;
        EXPECT_EQ(ud.Position, c.after) << platform::Utf16ToUtf8(c.text) << " " << c.direction;
        EXPECT_EQ(platform::Utf16ToUtf8(ud.PositionText()), std::to_string(c.after));
    }
}
