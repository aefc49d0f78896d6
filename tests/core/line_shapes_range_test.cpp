// The wavy and dotted lines drawn for a part of the canvas only: exactly the
// segments of the whole line that reach the part (widened by the pen), in the
// same order, over a table of lines, pens, gaps and parts.
#include "core/line_shapes.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

using Seg = std::array<int, 4>;

// Each test draws a line twice on recording canvases, once whole and once for a part, then
// compares the LineTo calls read back as {x1, y1, x2, y2}. The whole drawing, filtered by the
// part, is the expected result, so the tests take the unrestricted functions as right and check
// only that the restricted ones agree with them. Comparing complete vectors makes a missing,
// extra, moved or reordered segment fail. Each row of lines meets each entry of kParts on fresh
// canvases, so no calls carry over.
std::vector<Seg> Lines(const TRecordingCanvas& canvas)
{
    std::vector<Seg> out;
    for (const TCanvasCall* c : canvas.Find("LineTo")) out.push_back({c->Args[0], c->Args[1], c->Args[2], c->Args[3]});
    return out;
}

// The segments of the whole line that reach [left - m, right + m].
std::vector<Seg> Reaching(const std::vector<Seg>& all, int left, int right, int pen)
{
    // A pen of 3 gives m = 5, so the part 500..700 keeps what touches 495..705, ends included. As
    // long long, left - m cannot overflow even for INT_MIN.
    const long long m = std::max(1, pen) + 2;
    std::vector<Seg> out;
    for (const Seg& s : all)
        if (std::max(s[0], s[2]) >= left - m && std::min(s[0], s[2]) <= right + m) out.push_back(s);
    return out;
}

struct Part {
    int left, right;
};
// Some parts lie wholly beside a line, such as 4000..5000 for one that ends at 3000, where nothing
// may be drawn.
const Part kParts[] = {{INT_MIN, INT_MAX}, {0, 100},     {500, 700},    {-50, 20},      {2990, 3100},
                       {4000, 5000},       {1234, 1235}, {-900, -800},  {100000, 100900}};

TEST(LineShapesWithin, WavyLineKeepsTheSegmentsOfTheVisiblePart)
{
    const struct {
        int width, x1, y1, x2, y2;
    } lines[] = {{1, 0, 10, 3000, 10}, {2, 17, 40, 2501, 44}, {3, -700, 5, 4200, 5}, {0, 5, 5, 90, 5},
                 {1, 120000, 3, 100, 3}, {1, 99000, 8, 101000, 8}};
    for (const auto& l : lines) {
        for (const Part& part : kParts) {
            TRecordingCanvas whole, within;
            whole.Pen.Width = within.Pen.Width = l.width;
            DrawWavyLine(whole, l.x1, l.y1, l.x2, l.y2);
            DrawWavyLineWithin(within, l.x1, l.y1, l.x2, l.y2, part.left, part.right);
            const std::vector<Seg> expected = part.left == INT_MIN && part.right == INT_MAX
                                                  ? Lines(whole)
                                                  : Reaching(Lines(whole), part.left, part.right, l.width);
            EXPECT_EQ(Lines(within), expected) << l.x1 << ".." << l.x2 << " in " << part.left << ".." << part.right;
            EXPECT_EQ(within.Pen.Width, l.width);
        }
    }
}

TEST(LineShapesWithin, DottedLineKeepsTheDashesOfTheVisiblePart)
{
    // A restricted call that skips ahead has to land on the same truncated starts as the whole
    // line. The gap just below 2 tests this, as 1 + 1.9999999999999998 rounds to 3 in a double,
    // while the gap alone truncates to 1.
    const struct {
        int width;
        double x1, x2, y, gap;
    } lines[] = {{1, 0, 3000, 10, 2},    {1, 3.7, 2800.2, 10, 2.5}, {3, 10, 4100, 50, 2},   {2, -600, 900, 7, 3},
                 {1, 5, 6000, 1, 0.3},   {1, 0, 3000, 4, -5},       {1, 99000, 101000, 2, 2}, {1, 0, 500, 2, 1.9999999999999998}};
    for (const auto& l : lines) {
        for (const Part& part : kParts) {
            TRecordingCanvas whole, within;
            whole.Pen.Width = within.Pen.Width = l.width;
            DrawDottedHLine(whole, l.x1, l.x2, l.y, l.gap);
            DrawDottedHLineWithin(within, l.x1, l.x2, l.y, l.gap, part.left, part.right);
            const std::vector<Seg> expected = part.left == INT_MIN && part.right == INT_MAX
                                                  ? Lines(whole)
                                                  : Reaching(Lines(whole), part.left, part.right, l.width);
            EXPECT_EQ(Lines(within), expected) << l.x1 << ".." << l.x2 << " gap " << l.gap << " in " << part.left
                                               << ".." << part.right;
            EXPECT_EQ(within.Pen.Width, l.width);
        }
    }
}

} // namespace
