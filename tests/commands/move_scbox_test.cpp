// Panning with the middle button, against scroll positions kept in the test.
#include "commands/move_scbox.h"
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Sends presses, moves and releases to a TMoveScbox and reads back the scroll positions it sets
// through an in-memory TScrollPositions. The tests press before they move, because the first move
// is measured from the press point. The screen cursor is shared beyond these objects, so the last
// test sets it back to crDefault.
struct Positions : TScrollPositions {
    int h = 300, v = 200;
    int GetHorzPosition() const override { return h; }
    int GetVertPosition() const override { return v; }
    // A pull of 1500 to the right asks for 300 - 1125 = -825, and the clamp stores 0.
    void SetHorzPosition(int p) override { h = std::clamp(p, 0, 1000); }
    void SetVertPosition(int p) override { v = std::clamp(p, 0, 1000); }
};

TEST(MoveScbox, DrawingFollowsThePointerAtThreeQuarters)
{
    const struct {
        TPosition2D from, to;
        int h, v;
    } cases[] = {
        {{100, 100}, {140, 100}, 270, 200}, // 40 to the right: 30 back
        {{100, 100}, {100, 60}, 300, 230},  // 40 up: 30 down
        {{100, 100}, {99, 101}, 300, 199},  // 0.75 truncates toward zero
        {{100, 100}, {1600, 100}, 0, 200},  // the position stays in its range
    };
    for (const auto& c : cases) {
        Positions box;
        TMoveScbox pan;
        TPertDrawMode mode;
        pan.MouseDown(mode, box, c.from);
        EXPECT_EQ(pan.MouseMove(mode, box, c.to), 0);
        EXPECT_EQ(box.h, c.h) << c.to.x;
        EXPECT_EQ(box.v, c.v) << c.to.y;
    }
}

TEST(MoveScbox, MovesAddUpFromTheLastPoint)
{
    // Two moves of 20 take off 15 each, giving 270; measuring the second one from the press would
    // give 255.
    Positions box;
    TMoveScbox pan;
    TPertDrawMode mode;
    pan.MouseDown(mode, box, {0, 0});
    pan.MouseMove(mode, box, {20, 0});
    pan.MouseMove(mode, box, {40, 0});
    EXPECT_EQ(box.h, 270);
}

TEST(MoveScbox, SecondPressStopsThePanAndReleaseRestoresTheCursor)
{
    platform::SetScreenCursor(crIBeam);
    Positions box;
    TMoveScbox pan;
    TPertDrawMode mode;
    pan.MouseDown(mode, box, {0, 0});
    EXPECT_EQ(platform::GetScreenCursor(), crHandPoint);
    pan.MouseDown(mode, box, {0, 0});
    // With the pan still on, this move would leave 240 and 140.
    pan.MouseMove(mode, box, {80, 80});
    EXPECT_EQ(box.h, 300);
    EXPECT_EQ(box.v, 200);
    pan.MouseUp(mode, box, {80, 80});
    EXPECT_EQ(pan.GetPressCount(), 0);
    EXPECT_EQ(platform::GetScreenCursor(), crIBeam);
    platform::SetScreenCursor(crDefault);
}

} // namespace
