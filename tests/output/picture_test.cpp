// Raster pictures: BMP files checked field by field, JPEG files read back by
// libjpeg's own decompressor.
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "platform/qt/qt_bitmap.h"
#include "tests/output/output_files.h"
#include "tests/output/readers.h"
#include "tests/output/sample_picture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

using namespace outputtest;

namespace {

// Draws one fixed sample picture into a bitmap and checks that known points keep their colours in
// memory, in the bytes of a 24-bit BMP file and, within a tolerance, after JPEG compression.
// DrawSample fills the bitmap, and the probe table pairs points with the colours expected there,
// which several tests walk in turn. Saved files are read back as raw bytes or through DecodeJpeg
// rather than by the code that wrote them, except in the test that loads a JPEG again. Row padding
// and assigned bitmaps are tested on small bitmaps of their own.
void DrawSample(TBitmap& bitmap)
{
    testsupport::EnsureQtApp();
    bitmap.SetSize(sample::kWidth, sample::kHeight);
    sample::Draw(bitmap.Canvas());
    bitmap.ReleaseCanvas();
}

struct Probe {
    TPoint At;
    TColor Color;
};

// The white entries matter as much as the coloured ones: they fail when ink lands where the paper
// should show.
const Probe kProbes[] = {
    {sample::kInFill, sample::kFillColor},
    {sample::kOnLine, sample::kLineColor},
    {sample::kInEllipse, sample::kEllipseColor},
    {sample::kBackground, clWhite},
    {sample::kClipKept, clRed},
    {sample::kClippedAway, clWhite},
};

} // namespace

TEST(Bitmap, StartsWhiteAndDrawsTheSample)
{
    TBitmap bitmap;
    testsupport::EnsureQtApp();
    bitmap.SetSize(30, 20);
    EXPECT_EQ(bitmap.Pixel(0, 0), clWhite);
    EXPECT_EQ(bitmap.Pixel(29, 19), clWhite);
    // Resizes the same bitmap from 30 by 20 to the sample's size, so the white probes also cover
    // the background after a resize.
    DrawSample(bitmap);
    BitmapImage(bitmap).save(QString::fromStdString(OutputFile("sample_bitmap.png")));
    for (const Probe& p : kProbes) EXPECT_EQ(bitmap.Pixel(p.At.x, p.At.y), p.Color) << p.At.x << "," << p.At.y;
}

TEST(Bmp, HeaderFieldsAndPixelsIn24BitColour)
{
    TBitmap bitmap;
    DrawSample(bitmap);
    const std::string path = OutputFile("sample.bmp");
    ASSERT_TRUE(bitmap.SaveToFile(path));
    const std::string b = testsupport::ReadAll(path);
    // Integer division rounds the row up to a multiple of four: a width of 5 gives 15 bytes, (15 +
    // 3) / 4 * 4 = 16.
    const std::uint32_t rowBytes = (sample::kWidth * 3 + 3) / 4 * 4;
    ASSERT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 10), 54u); // pixels after the two headers
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(I32(b, 18), sample::kWidth);
    EXPECT_EQ(I32(b, 22), sample::kHeight); // positive: bottom-up
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), 0u); // no compression
    EXPECT_EQ(U32(b, 34), rowBytes * sample::kHeight);
    EXPECT_EQ(U32(b, 38), 3780u);
    // Must stop the test on a mismatch, since the loop below indexes the bytes by computed
    // offsets.
    ASSERT_EQ(b.size(), 54 + rowBytes * sample::kHeight);
    for (const Probe& p : kProbes) {
        // Rows are stored bottom-up, so y = 0 lies in the last row of the file and y = kHeight - 1
        // starts at byte 54.
        std::size_t at = 54 + static_cast<std::size_t>(sample::kHeight - 1 - p.At.y) * rowBytes + p.At.x * 3;
        TColor c = RGBColor(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
                            static_cast<unsigned char>(b[at]));
        EXPECT_EQ(c, p.Color) << p.At.x << "," << p.At.y;
    }
}

TEST(Bmp, OddWidthsPadRowsToFourBytes)
{
    testsupport::EnsureQtApp();
    // These widths need 1, 2, 3 and again 1 bytes of padding.
    for (int width : {1, 2, 3, 5}) {
        TBitmap bitmap(width, 2);
        // The last pixel of the top row sits right before the padding. At width 5 it starts at 54
        // + 16 + 12 = 82 in a file of 86 bytes, and byte 85 is padding.
        bitmap.Canvas().SetPixel(width - 1, 0, clRed);
        const std::string path = OutputFile("odd.bmp");
        ASSERT_TRUE(bitmap.SaveToFile(path));
        const std::string b = testsupport::ReadAll(path);
        const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
        ASSERT_EQ(b.size(), 54 + rowBytes * 2) << width;
        // The top row is stored last.
        const std::size_t at = 54 + rowBytes + (width - 1) * 3;
        EXPECT_EQ(static_cast<unsigned char>(b[at + 2]), 255) << width;
        EXPECT_EQ(static_cast<unsigned char>(b[at]), 0) << width;
    }
}

TEST(Jpeg, LibjpegReadsColourPictureAtQuality100)
{
    TBitmap bitmap;
    DrawSample(bitmap);
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    jpeg.CompressionQuality = 100;
    const std::string path = OutputFile("sample.jpg");
    ASSERT_TRUE(jpeg.SaveToFile(path));
    Decoded d;
    ASSERT_TRUE(DecodeJpeg(testsupport::ReadAll(path), d));
    EXPECT_EQ(d.Width, sample::kWidth);
    EXPECT_EQ(d.Height, sample::kHeight);
    ASSERT_EQ(d.Components, 3);
    for (const Probe& p : kProbes) {
        // Decoded samples run top-down without row padding, red first, unlike the BMP bytes.
        const unsigned char* s = d.Samples.data() + (static_cast<std::size_t>(p.At.y) * d.Width + p.At.x) * 3;
        EXPECT_NEAR(s[0], GetRValue(p.Color), 6) << p.At.x << "," << p.At.y;
        EXPECT_NEAR(s[1], GetGValue(p.Color), 6) << p.At.x << "," << p.At.y;
        EXPECT_NEAR(s[2], GetBValue(p.Color), 6) << p.At.x << "," << p.At.y;
    }
}

TEST(Jpeg, QualityChangesTheFileAndLowQualityStaysReadable)
{
    TBitmap bitmap;
    DrawSample(bitmap);
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    jpeg.CompressionQuality = 100;
    const std::size_t best = jpeg.Encode().size();
    jpeg.CompressionQuality = 10;
    // The picture is assigned only once, so this second encoding has to follow the changed quality
    // by itself.
    const std::string low = jpeg.Encode();
    EXPECT_LT(low.size(), best);
    Decoded d;
    ASSERT_TRUE(DecodeJpeg(low, d));
    EXPECT_EQ(d.Width, sample::kWidth);
}

TEST(Jpeg, ReadsBackIntoABitmapAndRefusesOtherFiles)
{
    TBitmap bitmap;
    DrawSample(bitmap);
    TJPEGImage out;
    out.Assign(bitmap);
    out.CompressionQuality = 95;
    const std::string path = OutputFile("start.jpg");
    ASSERT_TRUE(out.SaveToFile(path));
    TJPEGImage in;
    ASSERT_TRUE(in.LoadFromFile(path));
    TBitmap back;
    in.AssignTo(back);
    EXPECT_EQ(back.Width(), sample::kWidth);
    EXPECT_EQ(back.Height(), sample::kHeight);
    TColor c = back.Pixel(sample::kInFill.x, sample::kInFill.y);
    EXPECT_NEAR(GetBValue(c), GetBValue(sample::kFillColor), 8);
    EXPECT_NEAR(GetGValue(c), GetGValue(sample::kFillColor), 8);

    TJPEGImage bad;
    EXPECT_FALSE(bad.LoadFromFile(OutputFile("sample.bmp")));
    // Begins with a JPEG start marker, so looking at the first bytes alone would not be enough to
    // refuse it.
    EXPECT_FALSE(bad.LoadFromBytes(std::string("\xFF\xD8\xFF\xE0 broken", 12)));
    EXPECT_FALSE(bad.LoadFromFile(OutputFile("no such file.jpg")));
    // After three refused loads there is still no picture to encode.
    EXPECT_TRUE(bad.Encode().empty());
}

TEST(Bitmap, AssignedPicturesGoTheirOwnWaysOnceDrawnOn)
{
    testsupport::EnsureQtApp();
    TBitmap a(10, 10);
    a.Canvas().SetPixel(1, 1, clRed);
    TBitmap b;
    b.Assign(a);
    EXPECT_EQ(b.Pixel(1, 1), clRed);
    b.Canvas().SetPixel(2, 2, clBlue);
    EXPECT_EQ(b.Pixel(2, 2), clBlue);
    EXPECT_EQ(a.Pixel(2, 2), clWhite);
    // The other direction: drawing on the source must not reach the copy either.
    a.Canvas().SetPixel(3, 3, clGreen);
    EXPECT_EQ(b.Pixel(3, 3), clWhite);
}
