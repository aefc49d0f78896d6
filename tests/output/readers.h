// The independent readers the picture and printing tests check their files
// with: walks of EMF and WMF records written here from the public record
// formats, libemf2svg, libjpeg's decompressor, and poppler's pdfinfo.
#pragma once

#include "platform/types.h"
#include "tests/output/output_files.h"

#include <emf2svg.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace outputtest {

// ---- EMF ----

struct EmfRecord {
    std::uint32_t Type;
    std::size_t Offset;
    // In bytes and counting the type and size fields, so Offset + Size is where the next record
    // starts.
    std::uint32_t Size;
};

// The EMF record types WalkEmf accepts. A type added here must also go into kKnownEmf, or the walk
// reports it as unknown.
enum : std::uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kWindowExt = 9,
    kWindowOrg = 10,
    kViewportExt = 11,
    kViewportOrg = 12,
    kEof = 14,
    kSetPixel = 15,
    kMapMode = 17,
    kBkMode = 18,
    kPolyFill = 19,
    kRop2 = 20,
    kTextAlign = 22,
    kTextColor = 24,
    kMoveTo = 27,
    kIntersectClip = 30,
    kSaveDC = 33,
    kRestoreDC = 34,
    kSelect = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDelete = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kPie = 47,
    kLineTo = 54,
    kCreateFont = 82,
    kTextW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyPolyline = 7,
    kPolyPolyline16 = 90,
};

inline const std::set<std::uint32_t> kKnownEmf = {
    kHeader,    kPolygon, kPolyline,   kWindowExt,   kWindowOrg, kViewportExt, kViewportOrg,  kEof,           kSetPixel,
    kMapMode,   kBkMode,  kPolyFill,   kRop2,        kTextAlign, kTextColor,   kMoveTo,       kIntersectClip, kSaveDC,
    kRestoreDC, kSelect,  kCreatePen,  kCreateBrush, kDelete,    kEllipse,     kRectangle,    kRoundRect,     kArc,
    kPie,       kLineTo,  kCreateFont, kTextW,       kPolygon16, kPolyline16,  kPolyPolyline, kPolyPolyline16};

// Cuts the file at each record's own size field without judging it; WalkEmf does the checking. It
// ends when fewer than 8 bytes remain, so a short tail yields no record and shows up only in
// WalkEmf's byte total.
inline std::vector<EmfRecord> EmfRecords(const std::string& b)
{
    std::vector<EmfRecord> records;
    for (std::size_t at = 0; at + 8 <= b.size();) {
        EmfRecord r{U32(b, at), at, U32(b, at + 4)};
        records.push_back(r);
        // A size below 8 cannot cover the type and size fields, and zero would keep the loop in
        // place for good. The record is already in the list, so the caller still sees it.
        if (r.Size < 8) break;
        at += r.Size;
    }
    return records;
}

// Grows to enclose everything added. Any tells an empty box from a real one, so the initial R is
// never merged in. Add(10, 20, 30, 40) and then Add(5, 25, 15, 60) leave 5, 20, 30, 60.
struct Box {
    bool Any = false;
    TRect R;
    void Add(int l, int t, int r, int b)
    {
        if (!Any) {
            R = TRect(l, t, r, b);
            Any = true;
            return;
        }
        R = TRect(std::min(R.Left, l), std::min(R.Top, t), std::max(R.Right, r), std::max(R.Bottom, b));
    }
};

// Walks the records as a player would and reports the first fault found.
inline std::string WalkEmf(const std::string& b, Box& drawn, std::vector<UnicodeString>& texts)
{
    std::vector<EmfRecord> records = EmfRecords(b);
    if (records.empty() || records[0].Type != kHeader) return "no header first";
    if (U32(b, 40) != 0x464D4520) return "bad signature";
    if (U32(b, 48) != b.size())
        return "header byte count " + std::to_string(U32(b, 48)) + " != " + std::to_string(b.size());
    if (U32(b, 52) != records.size()) return "header record count differs";
    // The header's handle count includes index 0, which no created object may use: with 4 handles
    // the valid indices are 1 to 3.
    const std::uint32_t handles = U16(b, 56);
    if (records.back().Type != kEof) return "end record not last";
    std::size_t total = 0;
    std::map<std::uint32_t, char> live; // index -> 'p' pen, 'b' brush, 'f' font
    // Set once an object of that kind has been selected; the drawing cases below require them.
    char selectedPen = 0, selectedBrush = 0, selectedFont = 0;
    int depth = 0;
    for (const EmfRecord& r : records) {
        total += r.Size;
        if (r.Size % 4 != 0) return "size not a multiple of 4 in type " + std::to_string(r.Type);
        if (!kKnownEmf.count(r.Type)) return "unknown type " + std::to_string(r.Type);
        // First byte after the type and size fields; the field offsets in the cases count from
        // here.
        const std::size_t a = r.Offset + 8;
        switch (r.Type) {
        case kCreatePen:
        case kCreateBrush:
        case kCreateFont: {
            std::uint32_t index = U32(b, a);
            if (index == 0 || index >= handles) return "object index outside the table";
            if (live.count(index)) return "object created over a live one";
            live[index] = r.Type == kCreatePen ? 'p' : r.Type == kCreateBrush ? 'b' : 'f';
            break;
        }
        case kSelect: {
            std::uint32_t index = U32(b, a);
            // Stock objects have the top bit set in their index and never enter live, so selecting
            // one is reported too.
            if (!live.count(index)) return "selected an object that does not exist";
            char kind = live[index];
            (kind == 'p' ? selectedPen : kind == 'b' ? selectedBrush : selectedFont) = 1;
            break;
        }
        case kDelete:
            // Erasing frees the index, so a later create record may use it again.
            if (!live.erase(U32(b, a))) return "deleted an object that does not exist";
            break;
        case kSaveDC: ++depth; break;
        case kRestoreDC:
            // Checked at each restore, because a restore that comes before its save would still
            // balance out to zero at the end.
            if (--depth < 0) return "restore without save";
            break;
        case kRectangle:
        case kEllipse:
        case kRoundRect:
        case kArc:
        case kPie:
            // An arc is only an outline and needs no brush; the other shapes here are filled and
            // need both.
            if (!selectedPen || (r.Type != kArc && !selectedBrush))
                return "shape drawn before its objects were selected";
            // Right and bottom are taken one less, as the last pixel covered: a record of 0, 0,
            // 10, 10 adds 0, 0, 9, 9.
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a + 8) - 1, I32(b, a + 12) - 1);
            break;
        case kLineTo:
            if (!selectedPen) return "line before a pen";
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a), I32(b, a + 4));
            break;
        // A move draws nothing, but a line record holds only its end point, so the start has to
        // enter the box here.
        case kMoveTo: drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a), I32(b, a + 4)); break;
        case kPolyline16:
        case kPolygon16:
        case kPolyline:
        case kPolygon:
            if (!selectedPen) return "polyline before a pen";
            // Takes the bounds rectangle that opens the record's data; the points themselves are
            // not read.
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a + 8), I32(b, a + 12));
            break;
        case kPolyPolyline16:
        case kPolyPolyline: {
            if (!selectedPen) return "polyline before a pen";
            const std::uint32_t lines = U32(b, a + 16), points = U32(b, a + 20);
            const std::size_t pointSize = r.Type == kPolyPolyline16 ? 4 : 8;
            // The data is 16 bytes of bounds, two counts, one point count per line, then the
            // points; the last 8 are the type and size. Two lines with five 16-bit points need 24
            // + 8 + 20 + 8 = 60 bytes. This must come before the loop, which reads the counts from
            // that area.
            if (24 + 4 * std::size_t{lines} + pointSize * points + 8 > r.Size) return "polylines outside their record";
            // 64 bits wide, so that large 32-bit counts cannot wrap round to the expected total.
            std::uint64_t sum = 0;
            for (std::uint32_t i = 0; i < lines; ++i) {
                const std::uint32_t n = U32(b, a + 24 + 4 * i);
                if (n < 2) return "a polyline of fewer than two points";
                sum += n;
            }
            if (sum != points) return "polyline point counts do not add up";
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a + 8), I32(b, a + 12));
            break;
        }
        case kTextW: {
            if (!selectedFont) return "text before a font";
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a + 8), I32(b, a + 12));
            // The text block follows 16 bytes of bounds, a 4-byte mode and two 4-byte scales.
            const std::size_t emrtext = a + 28;
            std::uint32_t chars = U32(b, emrtext + 8);
            std::uint32_t offString = U32(b, emrtext + 12);
            std::uint32_t offDx = U32(b, emrtext + 36);
            // Both offsets count from the start of the record, not from a. Each character takes 2
            // bytes of string and 4 bytes of spacing, so three characters need 6 and 12.
            if (offString + chars * 2 > r.Size || offDx + chars * 4 > r.Size) return "text outside its record";
            UnicodeString s;
            for (std::uint32_t i = 0; i < chars; ++i) s.push_back(U16(b, r.Offset + offString + i * 2));
            texts.push_back(s);
            break;
        }
        default: break;
        }
    }
    // Catches trailing bytes too few to form a record, and a last record whose size runs past the
    // end. In a 100-byte file with records adding up to 96, four bytes are left over.
    if (total != b.size()) return "records do not add up to the file";
    if (depth != 0) return "saved states left open";
    return "";
}

inline std::string EmfToSvg(const std::string& emf, int width, int height)
{
    // A copy, because emf2svg takes a pointer to non-const data.
    std::string bytes = emf;
    char* out = nullptr;
    std::size_t length = 0;
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("svg");
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    if (!emf2svg(bytes.data(), bytes.size(), &out, &length, &options)) return {};
    std::string svg(out, length);
    // The library allocates the result and leaves it to the caller, so it is freed once svg holds
    // its own copy.
    std::free(out);
    return svg;
}

// Overlapping matches count, since the search resumes one character after the last hit: "aa"
// occurs three times in "aaaa".
inline std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// ---- WMF ----

struct WmfRecord {
    std::uint16_t Function;
    std::size_t Offset; // of the size field
    // In 16-bit words, including the three words of size and function.
    std::uint32_t Words;
};

// Checks the 22-byte placeable header, then the 18-byte metafile header, then the records, and
// returns the first fault or an empty string. Records are appended, so pass an empty vector; after
// a fault it holds those read so far.
inline std::string WalkWmf(const std::string& b, std::vector<WmfRecord>& records)
{
    // 22 + 18 bytes: both headers must be there before their fixed offsets are read.
    if (b.size() < 40) return "too short";
    if (U32(b, 0) != 0x9AC6CDD7) return "no placeable key";
    std::uint16_t checksum = 0;
    // The checksum is the exclusive-or of the ten words before it.
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= U16(b, i);
    if (checksum != U16(b, 20)) return "placeable checksum wrong";
    const std::size_t h = 22;
    if (U16(b, h) != 1 || U16(b, h + 2) != 9 || U16(b, h + 4) != 0x0300) return "metafile header fields";
    // The size leaves out the placeable header: a file of 1022 bytes must state 500 words.
    if (U32(b, h + 6) * 2 != b.size() - h) return "header size in words differs from the file";
    const std::uint16_t objects = U16(b, h + 10);
    const std::uint32_t maxRecord = U32(b, h + 12);
    std::uint32_t largest = 0;
    std::vector<bool> table(objects, false);
    bool pen = false, brush = false, font = false;
    std::map<int, char> kinds;
    int depth = 0;
    for (std::size_t at = h + 18; at + 6 <= b.size();) {
        WmfRecord r{U16(b, at + 4), at, U32(b, at)};
        // Three words are the size and function alone. Anything less would overlap the next
        // record, and zero would never advance.
        if (r.Words < 3) return "record smaller than its header";
        records.push_back(r);
        largest = std::max(largest, r.Words);
        const std::size_t p = at + 6;
        switch (r.Function) {
        case 0x02FA:
        case 0x02FB:
        case 0x02FC: {
            // A player puts a new object into the lowest free slot.
            auto slot = std::find(table.begin(), table.end(), false);
            if (slot == table.end()) return "object table too small";
            *slot = true;
            // Overwritten when a slot is reused, so a select looks up the kind of the present
            // object.
            kinds[static_cast<int>(slot - table.begin())] = r.Function == 0x02FA   ? 'p'
                                                            : r.Function == 0x02FC ? 'b'
                                                                                   : 'f';
            break;
        }
        case 0x012D: {
            // Slots count from 0, and the create record does not store its slot; the index is
            // right only if the writer assigned slots by the same lowest-free rule.
            int index = U16(b, p);
            if (index >= objects || !table[index]) return "selected a missing object";
            (kinds[index] == 'p' ? pen : kinds[index] == 'b' ? brush : font) = true;
            break;
        }
        case 0x01F0: {
            int index = U16(b, p);
            if (index >= objects || !table[index]) return "deleted a missing object";
            // The slot is free again: with 0, 1 and 2 in use, deleting 1 sends the next object to
            // slot 1.
            table[index] = false;
            break;
        }
        case 0x001E: ++depth; break;
        case 0x0127:
            if (--depth < 0) return "restore without save";
            break;
        case 0x0213:
        case 0x0325:
            if (!pen) return "line before a pen";
            break;
        case 0x041B:
        case 0x0418:
        case 0x0324:
            if (!pen || !brush) return "shape before its objects";
            break;
        case 0x0A32:
            if (!font) return "text before a font";
            break;
        // Other functions pass unchecked, whereas WalkEmf rejects types it does not know.
        default: break;
        }
        at += r.Words * 2;
    }
    // The end record is function 0 with nothing after its three-word header.
    if (records.empty() || records.back().Function != 0 || records.back().Words != 3) return "end record not last";
    if (largest != maxRecord) return "largest record in the header differs";
    if (depth != 0) return "saved states left open";
    return "";
}

// A JPEG file decoded by libjpeg, as it comes: size, components and samples.
struct Decoded {
    int Width = 0;
    int Height = 0;
    int Components = 0;
    std::vector<unsigned char> Samples;
};

// base must stay the first member: libjpeg hands back a pointer to it, and the error handler casts
// that to JpegError to reach jump.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Returns false on a fatal libjpeg error, and out may then be partly filled.
inline bool DecodeJpeg(const std::string& bytes, Decoded& out)
{
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.base);
    // The library's default handler ends the process. A replacement must not return either, hence
    // the jump.
    err.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    // Set before the first call that can fail, so that each error below lands here and releases
    // the decompressor.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output sizes are settled by jpeg_start_decompress, so they are read only after it.
    out.Width = static_cast<int>(info.output_width);
    out.Height = static_cast<int>(info.output_height);
    out.Components = info.output_components;
    out.Samples.resize(static_cast<std::size_t>(out.Width) * out.Height * out.Components);
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline as rows are read, which moves the target along: at 10
        // pixels of 3 components, row 2 starts at byte 60.
        JSAMPROW row = out.Samples.data() + static_cast<std::size_t>(info.output_scanline) * out.Width * out.Components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- PDF ----

struct PdfInfo {
    int Pages = 0;
    double WidthPt = 0;
    double HeightPt = 0;
};

// Reads pdfinfo's printed text. The command's success is not reported: fields whose line is absent
// stay zero, which the caller's comparisons then show.
inline PdfInfo ReadPdfInfo(const std::string& path)
{
    bool ok = false;
    std::string out = RunCommand("pdfinfo '" + path + "' 2>&1", &ok);
    PdfInfo info;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(Pages:\s+(\d+))"))) info.Pages = std::stoi(m[1]);
    // A line such as "Page size: 595.276 x 841.89 pts (A4)" gives 595.276 and 841.89.
    if (std::regex_search(out, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
        info.WidthPt = std::stod(m[1]);
        info.HeightPt = std::stod(m[2]);
    }
    return info;
}

} // namespace outputtest
