/*
 * Checks the conversion between device and logical points, the canvas mapping behind it, and the
 * small point and rectangle helpers. A recording canvas takes the place of a real one, so the map
 * mode, extents and origin that a call leaves behind can be read back. The conversions and
 * scalings change their arguments in place, so successive calls in a test work on the result of
 * the one before.
 */
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "platform/recording_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(DrawMode, DeviceAndLogicalAtSeveralZooms)
{
    TRecordingCanvas canvas;
    const struct {
        double zoom, originX, originY;
        double deviceX, deviceY;   // in
        double logicalX, logicalY; // DeviceToLogical
        double backX, backY;       // LogicalToDevice of the logical point
    } cases[] = {
        {1.0, 0, 0, 10.7, -20.2, 10, -20, 10, -20},          // the constructor's zoom: text mapping, truncated
        {100.0, 30, 40, 10.7, 20.2, 10.7, 20.2, 10.7, 20.2}, // 1:1 leaves the point alone, origin too
        {50.0, 0, 0, 50, 100, 100, 200, 50, 100},
        {50.0, 10, 20, 60.9, 120, 100, 200, 60, 120},
        {200.0, 0, 0, 50, 101, 25, 51, 50, 102}, // inverse up to rounding
        {150.0, 5.5, 0, 155.5, 30, 100, 20, 155.5, 30},
    };
    // With zoom 50 and origin 10, device 60.9 loses the origin first (50.9), is cut to 50 and
    // doubled to 100; the way back gives 50 + 10 = 60, so the fraction is gone. The order matters
    // at zoom 150: 155.5 - 5.5 is exactly 150 and gives 100, while cutting 155.5 first would leave
    // 149.5.
    for (const auto& c : cases) {
        TPertDrawMode dm;
        dm.Setup(&canvas, kOutputScreen, c.zoom, c.originX, c.originY);
        double x = c.deviceX, y = c.deviceY;
        dm.DeviceToLogical(x, y);
        EXPECT_DOUBLE_EQ(x, c.logicalX) << c.zoom;
        EXPECT_DOUBLE_EQ(y, c.logicalY) << c.zoom;
        dm.LogicalToDevice(x, y);
        EXPECT_DOUBLE_EQ(x, c.backX) << c.zoom;
        EXPECT_DOUBLE_EQ(y, c.backY) << c.zoom;
        EXPECT_EQ(canvas.GetMapMode(), MM_TEXT) << "the canvas state is restored";
    }

    // An existing viewport origin of the canvas takes part in the conversion.
    canvas.SetViewportOrg(10, 0);
    TPertDrawMode dm;
    // The canvas's own origin is subtracted like the draw mode's: (60 - 10) / 0.5 = 100. It must
    // still be set afterwards.
    dm.Setup(&canvas, kOutputScreen, 50.0, 0, 0);
    double x = 60, y = 0;
    dm.DeviceToLogical(x, y);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_EQ(canvas.GetViewportOrg(), TPoint(10, 0));
}

TEST(DrawMode, MappingScalesAndKinds)
{
    TRecordingCanvas canvas;
    SetZoomMapping(canvas, 1.0f, 1.0f);
    EXPECT_EQ(canvas.GetMapMode(), MM_TEXT);
    SetZoomMapping(canvas, 100.0f, 100.0f);
    EXPECT_EQ(canvas.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(canvas.GetWindowExt(), TSize(100, 100));
    EXPECT_EQ(canvas.GetViewportExt(), TSize(100, 100));
    // The window extent stays at 100 and the viewport extent carries the zoom, cut to whole
    // numbers: 75.9 becomes 75.
    SetZoomMapping(canvas, 75.9f, 120.2f);
    EXPECT_EQ(canvas.GetViewportExt(), TSize(75, 120));

    TPertDrawMode dm;
    dm.Setup(&canvas, kOutputScreen, 100.0, 12.7, -3.2);
    EXPECT_TRUE(dm.ApplyZoomToCanvas());
    EXPECT_EQ(canvas.GetMapMode(), MM_ANISOTROPIC); // also at 100
    // The viewport origin is the negated scroll origin, cut towards zero: 12.7 gives -12 and -3.2
    // gives 3.
    EXPECT_EQ(canvas.GetViewportOrg(), TPoint(-12, 3));

    dm.ScaleX = 2.0;
    dm.ScaleY = 4.0;
    double x = 3, y = 5;
    EXPECT_TRUE(dm.ScalePoint(x, y));
    // Both coordinates are packed into one number: (3, 5) scaled by 2 and 4 is (6, 20), hence 620,
    // and unscaling returns to 305. Unequal scales make swapped axes show.
    EXPECT_EQ(x * 100 + y, 620);
    EXPECT_TRUE(dm.UnscalePoint(x, y));
    EXPECT_EQ(x * 100 + y, 305);
    TPertDrawMode copy = dm;
    EXPECT_EQ(copy.GetScaleY(), 4.0);
    // A copy refers to the same canvas as its source.
    EXPECT_EQ(copy.Canvas, &canvas);

    const struct {
        int kind;
        bool print;
    } kinds[] = {{0, false}, {3, false}, {6, true}, {7, true}, {8, true}, {9, true}, {1, false}};
    for (const auto& k : kinds) {
        EXPECT_EQ(TPertDrawMode::IsPrintKind(k.kind), k.print) << k.kind;
        dm.OutputKind = k.kind;
        EXPECT_EQ(dm.IsPrinting(), k.print) << k.kind;
    }
}

TEST(Position2D, ComparisonArithmeticAndRecord)
{
    const TPosition2D a(1.0, 2.0);
    // Points count as equal within a tolerance of about 0.0001 on either axis, so 0.00009 passes
    // and 0.00011 does not.
    EXPECT_TRUE(a == TPosition2D(1.00009, 2.0));
    EXPECT_FALSE(a == TPosition2D(1.00011, 2.0));
    EXPECT_TRUE(a != TPosition2D(1.0, 2.00011));
    EXPECT_TRUE(a.IsSame(TPosition2D(1.0, 2.00009)));
    // The distance is 5, from sides 3 and 4; a limit of exactly 5 is already too small.
    EXPECT_TRUE(a.IsNear(TPosition2D(4.0, 6.0), 5.01));
    EXPECT_FALSE(a.IsNear(TPosition2D(4.0, 6.0), 5.0));
    // The difference of 2e308 does not fit a double; the answer is then 1, not infinity.
    EXPECT_EQ(TPosition2D::Distance(TPosition2D(1e308, 0), TPosition2D(-1e308, 0)), 1.0);
    const TPosition2D sum = a + TPosition2D(1, 1), diff = a - TPosition2D(1, 1), scaled = a * 3.0;
    EXPECT_EQ(sum.x * 10 + sum.y, 23);
    EXPECT_EQ(diff.x * 10 + diff.y, 1);
    EXPECT_EQ(scaled.x * 10 + scaled.y, 36);

    // The record is two bare little-endian doubles, x then y, with no version in front.
    EXPECT_EQ(Hex(WriteBytes([](int h) { TPosition2D(1.0, -2.0).SaveToFile(h); })),
              Hex(Bytes("00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 C0")));
    TPosition2D p(7, 7);
    ReadBytes(Bytes("00 00 00 00 00 00 F0 3F"), [&](int h) { p.LoadFromFile(h); });
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 7.0); // the file ended: y stays
}

TEST(Rectangles, NormalizeAndStrictInside)
{
    const _box2d box = NormalizeRect(TPosition2D(10, 0), TPosition2D(0, 5));
    EXPECT_EQ(box.p1.x, 0);
    EXPECT_EQ(box.p1.y, 0);
    EXPECT_EQ(box.p2.x, 10);
    EXPECT_EQ(box.p2.y, 5);
    // The same box given by its other diagonal, as four numbers.
    const _box2d same = NormalizeRect(0, 5, 10, 0);
    EXPECT_TRUE(same.p1 == box.p1 && same.p2 == box.p2);

    const struct {
        double x, y;
        bool inside;
    } points[] = {{5, 2, true},  {0, 2, false},  {10, 2, false},       {5, 0, false},
                  {5, 5, false}, {-1, 2, false}, {0.001, 4.999, true}, {5, 6, false}};
    // Points on an edge or corner count as outside.
    for (const auto& p : points) {
        EXPECT_EQ(PointInRectStrict(box, p.x, p.y), p.inside) << p.x << "," << p.y;
        EXPECT_EQ(PointInRectStrict(box, TPosition2D(p.x, p.y)), p.inside) << p.x << "," << p.y;
    }
}
