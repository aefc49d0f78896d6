// The Qt canvas keeps its mapping's scale between changes of the mapping: a
// pixel set at a logical point lands where LPtoDP, the plain conversion, puts
// it, under every kind of change (mode, extents, origin, saved and restored).
#include "platform/qt/qt_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <climits>
#include <cmath>
#include <functional>

namespace {

struct TMappingCase {
    const char* name;
    // Runs on a canvas made anew for each point, so no case inherits the mapping of the one
    // before.
    std::function<void(TCanvas&)> set;
};

const TMappingCase kMappings[] = {
    {"start", [](TCanvas&) {}},
    {"origin", [](TCanvas& c) { c.SetViewportOrg(-7, 13); }},
    {"zoom in",
     [](TCanvas& c) {
         // Odd coordinates scale to a half here, 11 to 16.5, so the pixel and LPtoDP must break
         // ties alike.
         c.SetMapMode(MM_ANISOTROPIC);
         c.SetWindowExt(2, 2);
         c.SetViewportExt(3, 3);
         c.SetViewportOrg(5, -4);
     }},
    {"zoom out",
     [](TCanvas& c) {
         c.SetMapMode(MM_ANISOTROPIC);
         c.SetWindowExt(3, 3);
         // At a third of the size, the origin moves negative points into view: x = -40 goes to
         // about -13.3, then to 46.7.
         c.SetViewportExt(1, 1);
         c.SetViewportOrg(60, 61);
     }},
    {"tall",
     [](TCanvas& c) {
         c.SetMapMode(MM_ANISOTROPIC);
         c.SetWindowExt(1, 1);
         // Unequal scales show up a mix-up of the two axes.
         c.SetViewportExt(1, 2);
     }},
    {"printer",
     [](TCanvas& c) {
         c.SetMapMode(MM_ANISOTROPIC);
         c.SetWindowExt(96, 96);
         c.SetViewportExt(1200, 1000);
         c.SetViewportOrg(-1111, -905);
     }},
    {"restored",
     [](TCanvas& c) {
         c.SetViewportOrg(9, 9);
         c.SaveDC();
         c.SetMapMode(MM_ANISOTROPIC);
         c.SetWindowExt(1, 1);
         c.SetViewportExt(4, 4);
         // Must bring back the mode and the origin together: x = 11 lands at 11 + 9 = 20, where a
         // scale left over from the inner mapping would give 53.
         c.RestoreDC();
     }},
    {"back to text",
     [](TCanvas& c) {
         c.SetMapMode(MM_ANISOTROPIC);
         c.SetWindowExt(1, 1);
         c.SetViewportExt(5, 5);
         // Text mode maps one to one whatever the extents were: x = 11 lands at 14, not at 58.
         c.SetMapMode(MM_TEXT);
         c.SetViewportOrg(3, 2);
     }},
};

TEST(QtCanvasMapping, PixelsLandWhereLPtoDPPutsThem)
{
    testsupport::EnsureQtApp();
    for (const TMappingCase& m : kMappings) {
        // Both ranges run past the image on either side, and the odd steps make even and odd
        // coordinates alternate.
        for (int x = -40; x <= 200; x += 17) {
            for (int y = -30; y <= 150; y += 23) {
                QImage image(160, 120, QImage::Format_RGB32);
                image.fill(Qt::white);
                TPoint expected(x, y);
                {
                    // The inner block destroys the canvas, and so ends its painting, before the
                    // image is read.
                    TQtCanvas c(&image);
                    m.set(c);
                    c.LPtoDP(expected);
                    c.SetPixel(x, y, clBlack);
                }
                // Counting over the whole image also catches a stray pixel, or one drawn for a
                // point that maps outside.
                int black = 0;
                for (int j = 0; j < image.height(); ++j)
                    for (int i = 0; i < image.width(); ++i) black += image.pixel(i, j) == qRgb(0, 0, 0);
                const bool inside = image.rect().contains(expected.x, expected.y);
                EXPECT_EQ(black, inside ? 1 : 0) << m.name << " at " << x << ", " << y;
                // QImage::pixel needs a position within the image.
                if (inside) {
                    EXPECT_EQ(image.pixel(expected.x, expected.y), qRgb(0, 0, 0)) << m.name << " at " << x << ", " << y;
                }
            }
        }
    }
}

// The mapping's own rounding against SaturateToInt's: halves both ways, the
// last bit below and above a half, and the ends of the int range.
TEST(QtCanvasMapping, RoundsAsSaturateToInt)
{
    // A double holds both int limits exactly, so the fractions added below survive.
    const double big = static_cast<double>(INT_MAX);
    const double small = static_cast<double>(INT_MIN);
    // The neighbours of a half catch rounding by adding 0.5 and taking the floor: just below 0.5,
    // the sum itself rounds up to 1.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             2.5,
                             -2.5,
                             std::nextafter(0.5, 0.0),
                             std::nextafter(-0.5, 0.0),
                             std::nextafter(2.5, 0.0),
                             std::nextafter(2.5, 3.0),
                             std::nextafter(-2.5, 0.0),
                             std::nextafter(-2.5, -3.0),
                             77 * 1.1 + 3,
                             -77 * 1.1 + 3,
                             1234567.5,
                             -1234567.5,
                             big - 0.5,
                             big - 0.4,
                             big,
                             big + 0.5,
                             1e18,
                             small + 0.5,
                             small + 0.4,
                             small,
                             small - 0.5,
                             -1e18};
    // Checks agreement only, on finite values, including those beyond int.
    for (const double v : values) EXPECT_EQ(RoundFiniteToInt(v), SaturateToInt(v)) << v;
}

} // namespace
