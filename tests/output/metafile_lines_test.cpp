// Rows of short lines in the metafile writers and the blocks their records are
// written into: the records of a row of lines are checked against the same
// lines drawn one by one with MoveTo and LineTo, through a reader of the line
// records written here; the blocks against a plain string of the same bytes.
#include "core/metafile_canvas.h"
#include "tests/output/output_files.h"
#include "tests/output/readers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

using namespace outputtest;

namespace {

using Lines = std::vector<std::pair<TPoint, TPoint>>;

// ---- the record blocks ----

TEST(RecordBytes, RecordsAcrossBlocksReadBackAsWritten)
{
    // Record sizes around and far beyond a block (64 KiB), so that records
    // move to new blocks part-written, and blocks hold one large record alone.
    const std::vector<std::size_t> tables[] = {
        {8},      std::vector<std::size_t>(20000, 12), {60000, 10000, 8}, {65536, 65536, 4},
        {200000}, {8, 300000, 8, 8, 150000, 70000},    {0, 0, 8},
    };
    // Each table is one buffer's run of record sizes. In {60000, 10000, 8} the first two make
    // 70000 bytes, more than the 65536 of a block, so the second cannot share the first's block;
    // in {0, 0, 8} the empty records must still count, giving 3 records of 8 bytes in all.
    for (const auto& sizes : tables) {
        TRecordBytes bytes;
        std::string oracle;
        std::size_t largest = 0;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            const std::size_t n = sizes[k];
            bytes.BeginRecord();
            // A size field first, patched at the end as the writers do.
            const std::size_t head = n >= 4 ? 4 : 0;
            if (head) bytes.U32(0);
            std::string record(head, '\0');
            for (std::size_t i = head; i < n; ++i) {
                // The value depends on both the record number and the offset, so bytes that slip
                // within a record or come from a neighbouring one show up as a mismatch with the
                // oracle.
                const char c = static_cast<char>((k * 31 + i * 7) & 0xFF);
                // Both ways of writing a byte are mixed, and the record grows one byte at a time,
                // so a block can fill up at any offset in a record rather than between two whole
                // fields.
                if (i % 3 == 0) {
                    bytes.U8(static_cast<std::uint8_t>(c));
                } else {
                    bytes.Append(&c, 1);
                }
                record.push_back(c);
            }
            // Asked while the record is still open; the size includes the four bytes reserved for
            // the size field.
            ASSERT_EQ(bytes.RecordSize(), n);
            if (head) {
                // Offset 0 counts from the start of the open record, not of the buffer. The patch
                // comes after the body, when the record may already have moved to another block,
                // so it has to land in the place the record has now. The oracle is patched by the
                // same Store32, which keeps the byte order equal.
                bytes.PatchRecord32(0, static_cast<std::uint32_t>(n));
                TRecordBytes::Store32(record.data(), static_cast<std::uint32_t>(n));
            }
            bytes.EndRecord();
            oracle += record;
            largest = std::max(largest, n);
        }
        EXPECT_EQ(bytes.Size(), oracle.size());
        EXPECT_EQ(bytes.Records(), sizes.size());
        EXPECT_EQ(bytes.LargestRecord(), largest);
        // Text already in the target shows that AppendTo adds to the string and does not replace
        // it.
        std::string joined = "head";
        bytes.AppendTo(joined);
        // Compared inside EXPECT_TRUE, so a failure prints the number of records instead of
        // hundreds of kilobytes of binary data.
        EXPECT_TRUE(joined == "head" + oracle) << sizes.size() << " records";

        const std::string path = OutputFile("record_bytes.bin");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(bytes.WriteTo(f));
        // Closing flushes the stdio buffer; read back before this, the file could lack its last
        // bytes.
        std::fclose(f);
        EXPECT_TRUE(testsupport::ReadAll(path) == oracle);
    }
}

// The moved-from buffer must report itself empty and take new records. It is written to before
// either buffer is read, so if the two still shared a block, the second's bytes would come out
// changed.
TEST(RecordBytes, AMovedFromBufferStartsAfreshAndLeavesTheMovedBytesAlone)
{
    TRecordBytes first;
    first.BeginRecord();
    first.U32(0x11223344);
    first.EndRecord();
    TRecordBytes second = std::move(first);
    EXPECT_EQ(first.Size(), 0u);
    EXPECT_EQ(first.Records(), 0u);
    first.BeginRecord();
    first.U32(0x55667788); // written on after the move
    first.EndRecord();
    std::string a, b;
    first.AppendTo(a);
    second.AppendTo(b);
    // U32 stores the lowest byte first: 0x55667788 becomes 88 77 66 55.
    EXPECT_EQ(a, std::string("\x88\x77\x66\x55", 4));
    EXPECT_EQ(b, std::string("\x44\x33\x22\x11", 4));
    EXPECT_EQ(second.Records(), 1u);
}

// Many shapes, lines and texts: a picture of many blocks.
void DrawMany(TCanvas& c)
{
    c.Font.Name = u"Arial";
    c.Font.SetHeight(-11);
    // 100 cells to a row at a pitch of 10 make 60 rows. The last cell, i = 5999, starts at (990,
    // 590), so its lines and rectangle still fall within the 1000 by 600 picture.
    for (int i = 0; i < 6000; ++i) {
        const int x = (i % 100) * 10, y = (i / 100) * 10;
        // Red at i = 0, 3, 6 and black between, so the pen keeps changing and the picture holds
        // pen records among the shapes.
        c.Pen.Color = i % 3 ? clBlack : clRed;
        c.MoveTo(x, y);
        c.LineTo(x + 8, y + 8);
        c.Rectangle(x, y, x + 5, y + 5);
        c.TextOut(x, y, u"工作 Work");
        Lines dashes;
        for (int k = 0; k < 4; ++k) dashes.push_back({{x + k * 2, y + 9}, {x + k * 2 + 1, y + 9}});
        c.LineSegments(dashes);
    }
}

// The same picture is taken three ways, as a saved file, as a size and as joined bytes, and all
// must agree for both formats. The saved bytes then go through the format's reader, which answers
// with an empty string when it finds nothing wrong.
TEST(MetafileContent, SavedFileSizeAndJoinedBytesAgree)
{
    for (bool enhanced : {true, false}) {
        testsupport::EnsureQtApp();
        std::unique_ptr<TMetafileCanvas> canvas;
        auto picture = CreateMetafileCanvas(canvas, 1000, 600, enhanced);
        DrawMany(*canvas);
        // The canvas is ended before the picture is saved or measured; DrawRow and the mapping
        // test keep the same order.
        canvas.reset();
        const std::string path = OutputFile(enhanced ? "many_blocks.emf" : "many_blocks.wmf");
        ASSERT_TRUE(picture->SaveToFile(path));
        const std::string saved = testsupport::ReadAll(path);
        // Over 262144 bytes; a picture within one block would not exercise the joining of blocks
        // at all.
        EXPECT_GT(saved.size(), 4u * 64 * 1024); // several blocks
        EXPECT_EQ(picture->Size(), saved.size());
        EXPECT_TRUE(picture->Bytes() == saved);
        Box drawn;
        std::vector<UnicodeString> texts;
        std::vector<WmfRecord> records;
        EXPECT_EQ(enhanced ? WalkEmf(saved, drawn, texts) : WalkWmf(saved, records), "");
        if (enhanced) {
            // One text for each TextOut of DrawMany, so no text record was lost or split where a
            // block ended.
            EXPECT_EQ(texts.size(), 6000u);
        }
    }
}

// ---- mapping ----

TEST(MetafileMapping, RecordedPointsAreTheCanvasMappingOfTheDrawnOnes)
{
    // Window extent, viewport extent and viewport origin: a coordinate maps to itself times v / w
    // plus o. With 3/3 and origin 5, x = 123 becomes 128; with -3/3 and origin 0 it becomes -123.
    struct Mapping {
        int mode, wx, wy, vx, vy, ox, oy;
    };
    const Mapping mappings[] = {
        {MM_TEXT, 1, 1, 1, 1, 0, 0},         {MM_TEXT, 1, 1, 1, 1, 17, -40},
        {MM_ANISOTROPIC, 3, 7, 3, 7, 5, 6},  {MM_ANISOTROPIC, 100, 100, 250, 150, 7, 3},
        {MM_ANISOTROPIC, 3, 3, -3, 3, 0, 0}, {MM_TEXT, 1, 1, 1, 1, 2000000000, -2000000000},
    };
    // The large values leave the 32-bit range once the origin is added: 2000000000 + 2000000000 is
    // beyond INT_MAX. No fixed result is written down for them; the record must hold whatever
    // LPtoDP answers.
    const TPoint points[] = {{0, 0}, {1, -1}, {123, 4567}, {-31, 77}, {2000000000, -2000000000}, {INT_MAX, INT_MIN}};
    for (const Mapping& m : mappings) {
        for (const TPoint& point : points) {
            TPoint expected;
            std::string b = [&] {
                testsupport::EnsureQtApp();
                TMetafile picture(100, 100, true);
                {
                    auto canvas = CreateEmfCanvas(picture);
                    canvas->SetMapMode(m.mode);
                    canvas->SetWindowExt(m.wx, m.wy);
                    canvas->SetViewportExt(m.vx, m.vy);
                    canvas->SetViewportOrg(m.ox, m.oy);
                    // LPtoDP converts in place, so it works on a copy, after all the mapping calls
                    // and while the canvas still exists.
                    expected = point;
                    canvas->LPtoDP(expected);
                    canvas->MoveTo(0, 0);
                    canvas->LineTo(point.x, point.y);
                }
                return picture.Bytes();
            }();
            // Without this flag a picture with no LineTo record would pass, as the loop would
            // compare nothing.
            bool seen = false;
            for (const EmfRecord& r : EmfRecords(b)) {
                if (r.Type != kLineTo) continue;
                seen = true;
                // An EMF record starts with its type and size, four bytes each, so the point's x
                // is at offset 8 and its y at 12.
                EXPECT_EQ(TPoint(I32(b, r.Offset + 8), I32(b, r.Offset + 12)), expected)
                    << m.mode << " " << m.vx << "/" << m.wx << " +" << m.ox << " at " << point.x << "," << point.y;
            }
            EXPECT_TRUE(seen);
        }
    }
}

// ---- rows of lines ----

struct Segment {
    // Pen and raster operation belong to the comparison: a row with the right points but stroked
    // by another pen counts as different.
    TPoint A, B;
    std::uint32_t PenStyle, PenWidth, PenColor, Rop2;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// GoogleTest prints segments through this when two lists differ. The stream goes back to decimal
// after the colour, or the raster operation and later numbers would come out in hex.
std::ostream& operator<<(std::ostream& os, const Segment& s)
{
    return os << "(" << s.A.x << "," << s.A.y << ")-(" << s.B.x << "," << s.B.y << ") pen " << s.PenStyle << "/"
              << s.PenWidth << "/" << std::hex << s.PenColor << std::dec << " rop " << s.Rop2;
}

// What an EMF player strokes: every line of MoveTo/LineTo, polylines and
// polypolylines, each drawn as LineTo draws it, with the pen and raster
// operation in force.
std::vector<Segment> EmfSegments(const std::string& b, std::map<std::uint32_t, int>& types)
{
    // Plays the records in order, keeping the pen, raster operation and position a player would
    // hold; each stroke takes a copy of that state at the moment it is drawn.
    std::vector<Segment> out;
    std::map<std::uint32_t, std::array<std::uint32_t, 3>> pens;
    std::array<std::uint32_t, 3> pen{0, 1, 0};
    std::uint32_t rop2 = 13;
    TPoint at;
    auto add = [&](TPoint a, TPoint c) { out.push_back({a, c, pen[0], pen[1], pen[2], rop2}); };
    for (const EmfRecord& r : EmfRecords(b)) {
        ++types[r.Type];
        const std::size_t p = r.Offset + 8;
        switch (r.Type) {
        // The pen's width is stored as a point, of which the x is read; its y at p + 12 is passed
        // over, so the colour is at p + 16.
        case kCreatePen: pens[U32(b, p)] = {U32(b, p + 4), U32(b, p + 8), U32(b, p + 16)}; break;
        case kSelect:
            // Select records also name fonts, brushes and stock objects; a handle that no pen was
            // created under leaves the current pen as it is.
            if (pens.count(U32(b, p))) pen = pens[U32(b, p)];
            break;
        case kRop2: rop2 = U32(b, p); break;
        case kMoveTo: at = TPoint(I32(b, p), I32(b, p + 4)); break;
        case kLineTo: {
            const TPoint to(I32(b, p), I32(b, p + 4));
            add(at, to);
            at = to;
            break;
        }
        case kPolyPolyline16:
        case kPolyPolyline: {
            // The bounds fill the first 16 bytes, then come the number of polylines, the total of
            // points and one point count per polyline. With 2 polylines the points therefore start
            // at p + 32, each of 4 or 8 bytes by the record type.
            const bool small = r.Type == kPolyPolyline16;
            const std::uint32_t lines = U32(b, p + 16);
            std::size_t point = p + 24 + 4 * std::size_t{lines};
            auto next = [&] {
                TPoint q = small ? TPoint(I16(b, point), I16(b, point + 2)) : TPoint(I32(b, point), I32(b, point + 4));
                point += small ? 4 : 8;
                return q;
            };
            for (std::uint32_t i = 0; i < lines; ++i) {
                // A polyline of n points gives n - 1 strokes: 2 points make one line, 4 make
                // three.
                const std::uint32_t n = U32(b, p + 24 + 4 * i);
                TPoint from = next();
                for (std::uint32_t k = 1; k < n; ++k) {
                    const TPoint to = next();
                    add(from, to);
                    from = to;
                }
            }
            // The position is left alone, since a polypolyline neither uses nor moves it. A line
            // drawn on from the row's end is thus right here only if the writer also recorded a
            // move to that end.
            break;
        }
        default: break;
        }
    }
    return out;
}

struct LineCase {
    const char* name;
    // Run after the first line is drawn and before the row, so it also governs the closing line.
    std::function<void(TCanvas&)> setUp;
    Lines lines;
    std::uint32_t record; // the record the row becomes in EMF; 0: MoveTo and LineTo
};

Lines DottedColumn(int x, int y1, int y2, int step)
{
    Lines out;
    // y2 bounds the starts, not the ends: 10 to 190 by 3 gives 60 dashes, the last from 187 to
    // 188. With a step above 1 no dash touches the next.
    for (int y = y1; y < y2; y += step) out.push_back({{x, y}, {x, y + 1}});
    return out;
}

Lines Zigzag(int x, int y, int strokes, int width, int height)
{
    Lines out;
    TPoint from(x, y);
    for (int i = 0; i < strokes; ++i) {
        // Even strokes rise to y - height and odd ones return to y: from (10, 50) with width 6 and
        // height 4 the points run (16, 46), (22, 50), (28, 46). Each stroke starts where the last
        // ended.
        const TPoint to(from.x + width, i % 2 ? y : y - height);
        out.push_back({from, to});
        from = to;
    }
    return out;
}

std::vector<LineCase> LineCases()
{
    auto plain = [](TCanvas&) {};
    // Joined strokes, separate dashes, joined strokes again and a line of no length, 9 + 17 + 5 +
    // 1 = 32 lines, so one row has to both continue and break its runs.
    Lines mixed = Zigzag(10, 50, 9, 6, 4);
    for (const auto& l : DottedColumn(80, 10, 60, 3)) mixed.push_back(l);
    for (const auto& l : Zigzag(100, 90, 5, 5, 3)) mixed.push_back(l);
    mixed.push_back({{5, 5}, {5, 5}}); // a line of no length
    // The last field fixes when a row may be merged. A single line, an exclusive-or pen and dotted
    // or dashed pens must stay as MoveTo and LineTo; x = 40000 exceeds 32767, so that row needs
    // the record with 32-bit points.
    return {
        {"dotted column", plain, DottedColumn(20, 10, 190, 3), kPolyPolyline16},
        {"wave", plain, Zigzag(10, 100, 40, 3, 2), kPolyPolyline16},
        {"mixed", plain, mixed, kPolyPolyline16},
        {"beyond 16 bits", plain, DottedColumn(40000, 10, 100, 4), kPolyPolyline},
        {"one line", plain, {{{10, 10}, {90, 20}}}, 0},
        {"wide red pen",
         [](TCanvas& c) {
             c.Pen.Width = 3;
             c.Pen.Color = clRed;
         },
         Zigzag(10, 100, 12, 7, 5), kPolyPolyline16},
        {"exclusive-or pen", [](TCanvas& c) { c.Pen.Mode = pmXor; }, DottedColumn(20, 10, 100, 3), 0},
        {"dotted pen", [](TCanvas& c) { c.Pen.Style = psDot; }, DottedColumn(20, 10, 100, 3), 0},
        {"dashed pen", [](TCanvas& c) { c.Pen.Style = psDash; }, Zigzag(10, 100, 12, 7, 5), 0},
        {"clear pen", [](TCanvas& c) { c.Pen.Style = psClear; }, DottedColumn(20, 10, 100, 3), kPolyPolyline16},
        {"mapped",
         [](TCanvas& c) {
             // Scales 2.5 across and 1.5 down: x = 30 becomes 82, while y = 1 becomes 4.5, so the
             // row has to round halves just as single lines do.
             c.SetMapMode(MM_ANISOTROPIC);
             c.SetWindowExt(100, 100);
             c.SetViewportExt(250, 150);
             c.SetViewportOrg(7, 3);
         },
         DottedColumn(30, 0, 120, 2), kPolyPolyline16},
    };
}

// The lines, then a line on from the pen position: once as a row, once one by one.
std::unique_ptr<TMetafile> DrawRow(const LineCase& c, bool enhanced, bool asRow)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<TMetafileCanvas> canvas;
    auto picture = CreateMetafileCanvas(canvas, 400, 300, enhanced);
    canvas->Pen.Color = clBlue;
    canvas->MoveTo(0, 0);
    canvas->LineTo(3, 3); // the player's position is somewhere before the row
    c.setUp(*canvas);
    if (asRow) {
        canvas->LineSegments(c.lines);
    } else {
        for (const auto& [a, b] : c.lines) {
            canvas->MoveTo(a.x, a.y);
            canvas->LineTo(b.x, b.y);
        }
    }
    // Starts from the pen position, which must be the end of the row's last line however the row
    // was recorded; otherwise this stroke differs between the two pictures.
    canvas->LineTo(200, 290);
    canvas.reset();
    return picture;
}

// Both pictures are reduced to their strokes, which must match in order, pen and raster operation,
// whatever records carry them. The record types are then counted to see that merging took place
// exactly where the case expects it.
TEST(EmfLines, ARowOfLinesStrokesWhatLinesOneByOneStroke)
{
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        auto row = DrawRow(c, true, true);
        auto oneByOne = DrawRow(c, true, false);
        std::map<std::uint32_t, int> rowTypes, oneTypes;
        const std::vector<Segment> expected = EmfSegments(oneByOne->Bytes(), oneTypes);
        const std::vector<Segment> got = EmfSegments(row->Bytes(), rowTypes);
        EXPECT_EQ(got, expected);
        if (c.record) {
            // One record for the whole row, not one for each run of joined lines.
            EXPECT_EQ(rowTypes[c.record], 1);
            EXPECT_LT(row->Size(), oneByOne->Size());
        } else {
            EXPECT_EQ(rowTypes[kPolyPolyline16] + rowTypes[kPolyPolyline], 0);
            // Where no merging is expected the row must match the single lines byte for byte, not
            // merely stroke the same.
            EXPECT_TRUE(row->Bytes() == oneByOne->Bytes());
        }
        Box drawn;
        std::vector<UnicodeString> texts;
        ASSERT_EQ(WalkEmf(row->Bytes(), drawn, texts), "");
        // The header bounds are those of the lines drawn one by one.
        const std::string& b = row->Bytes();
        const std::string& o = oneByOne->Bytes();
        // The bounds rectangle follows the type and size of the EMF header, at bytes 8 to 23.
        EXPECT_EQ(TRect(I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20)),
                  TRect(I32(o, 8), I32(o, 12), I32(o, 16), I32(o, 20)));
    }
}

// WMF has no polypolyline record, so here the row has to come out as the very same bytes for every
// case, including those that EMF merges.
TEST(WmfLines, ARowOfLinesIsTheRunOfMoveToAndLineToOfLinesOneByOne)
{
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        auto row = DrawRow(c, false, true);
        auto oneByOne = DrawRow(c, false, false);
        EXPECT_TRUE(row->Bytes() == oneByOne->Bytes());
        std::vector<WmfRecord> records;
        EXPECT_EQ(WalkWmf(row->Bytes(), records), "");
    }
}

// The strokes of libemf2svg's paths in order: each line of each path with the
// path's stroke attributes (colour, width, dashes, caps).
std::vector<std::string> SvgStrokes(const std::string& svg)
{
    std::vector<std::string> out;
    // The second group takes the attributes up to the closing slash, so a path whose attributes
    // contain a slash would not match.
    const std::regex path("<svg:path d=\"([^\"]*)\"([^/]*)/>");
    const std::regex step("([ML]) ([-0-9.]+),([-0-9.]+)");
    for (auto p = std::sregex_iterator(svg.begin(), svg.end(), path); p != std::sregex_iterator(); ++p) {
        const std::string d = (*p)[1];
        std::string from;
        for (auto s = std::sregex_iterator(d.begin(), d.end(), step); s != std::sregex_iterator(); ++s) {
            const std::string to = (*s)[2].str() + "," + (*s)[3].str();
            // A move just sets the start; each L gives one entry of start, end and attributes. "M
            // 1,2 L 3,4 L 5,6" yields two strokes, the same as two separate paths would. Runs of
            // spaces are collapsed so that spacing does not count.
            if ((*s)[1] == "L")
                out.push_back(from + " " + to + std::regex_replace((*p)[2].str(), std::regex(" +"), " "));
            from = to;
        }
    }
    return out;
}

TEST(EmfLines, LibEmf2SvgStrokesARowAsItStrokesTheLinesOneByOne)
{
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        const std::string rowSvg = EmfToSvg(DrawRow(c, true, true)->Bytes(), 400, 300);
        const std::string oneSvg = EmfToSvg(DrawRow(c, true, false)->Bytes(), 400, 300);
        const std::vector<std::string> row = SvgStrokes(rowSvg);
        // The lines, the one before and the one after the row (a clear pen draws nothing).
        if (c.setUp && std::string(c.name) != "clear pen") {
            // Guards the comparison below, which two empty lists would also pass: the single line
            // case must give 3 strokes, the column of 60 dashes 62.
            EXPECT_EQ(row.size(), c.lines.size() + 2);
        }
        EXPECT_EQ(row, SvgStrokes(oneSvg));
    }
    // The "mixed" case, picked by its place in LineCases; reordering that table changes which
    // picture is written out.
    LineCase dashes = LineCases()[2];
    auto row = DrawRow(dashes, true, true);
    ASSERT_TRUE(row->SaveToFile(OutputFile("line_row.emf")));
    testsupport::WriteAll(OutputFile("line_row_emf.svg"), EmfToSvg(row->Bytes(), 400, 300));
}

} // namespace
