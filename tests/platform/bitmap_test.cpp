// A picture made with a size against one resized to it, the plain way: the
// same size, the same white pixels, and shared copies that part as soon as
// either side draws.
#include "platform/bitmap.h"
#include "platform/qt/qt_bitmap.h"

#include <gtest/gtest.h>

namespace {

void ExpectSamePicture(TBitmap& made, TBitmap& resized)
{
    ASSERT_EQ(made.Width(), resized.Width());
    ASSERT_EQ(made.Height(), resized.Height());
    for (int y = 0; y < made.Height(); ++y)
        for (int x = 0; x < made.Width(); ++x) EXPECT_EQ(made.Pixel(x, y), resized.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(BitmapImage(made), BitmapImage(resized));
    EXPECT_EQ(BitmapImage(made).format(), BitmapImage(resized).format());
    EXPECT_EQ(BitmapImage(made).dotsPerMeterX(), BitmapImage(resized).dotsPerMeterX());
}

void Blacken(TBitmap& bitmap)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
    bitmap.ReleaseCanvas();
}

} // namespace

TEST(Bitmap, MadeWithASizeReadsAsOneResizedToIt)
{
    const struct {
        int w, h;
    } sizes[] = {{3, 2}, {1, 1}, {0, 0}, {-4, 5}, {40, 30}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        TBitmap made(s.w, s.h);
        TBitmap resized;
        resized.SetSize(s.w, s.h);
        ExpectSamePicture(made, resized);
        // Rows read through the scan line as through the pixels.
        TBitmap rows(s.w, s.h);
        for (int y = 0; y < rows.Height(); ++y)
            for (int x = 0; x < rows.Width(); ++x) EXPECT_EQ(rows.ScanLine(y)[x], 0xFFFFFFFFu);
    }
}

TEST(Bitmap, CopiesOfAPictureMadeWithASizePartWhenOneDraws)
{
    TBitmap white;
    white.SetSize(6, 4);
    TBitmap black;
    black.SetSize(6, 4);
    Blacken(black);

    // The copy draws: the original stays white.
    TBitmap original(6, 4);
    TBitmap copy;
    copy.Assign(original);
    Blacken(copy);
    ExpectSamePicture(original, white);
    ExpectSamePicture(copy, black);

    // The original draws: the copy stays white.
    TBitmap drawn(6, 4);
    TBitmap kept;
    kept.Assign(drawn);
    Blacken(drawn);
    ExpectSamePicture(kept, white);
    ExpectSamePicture(drawn, black);

    // A resize drops what was still to be made.
    TBitmap resized(6, 4);
    resized.SetSize(2, 3);
    EXPECT_EQ(resized.Width(), 2);
    EXPECT_EQ(resized.Height(), 3);
    TBitmap small;
    small.SetSize(2, 3);
    ExpectSamePicture(resized, small);
}
