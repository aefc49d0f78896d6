/*
 * Converts drawing metrics to and from a fixed 152-byte image through one table that pairs each
 * member with its offset. Both directions walk that table, so writing and reading cannot disagree
 * about where a field lies. The writer fills a zeroed image and writes it in one call; the reader
 * fetches the image in one call and then takes over the fields that arrived whole.
 */
#include "file/draw_metrics_record.h"

#include "core/record_io.h"

#include <array>
#include <cstring>

namespace {

// Every field of the image: its offset and a reference to the member. The
// table is walked once to write and once to read.
template <typename Visit>
void ForEachField(TDrawMetrics& m, Visit&& visit)
{
    // The offsets are the file format: moving one makes existing files read wrongly. They go up in
    // steps of 4, and the last, 148, leaves 4 bytes to the end of the image.
    visit(0, m.rowHeight);
    visit(4, m.reservedA);
    visit(8, m.reservedB);
    visit(12, m.reservedFloat);
    visit(16, m.reservedC);
    visit(20, m.firstRow);
    visit(24, m.nodeSpacing);
    visit(28, m.nodeHalfWidth);
    visit(32, m.nodeHalfHeight);
    visit(36, m.criticalColor);
    visit(40, m.workLineColor);
    visit(44, m.floatLineColor);
    visit(48, m.reservedColorA);
    visit(52, m.reservedColorB);
    visit(56, m.milestoneColor);
    visit(60, m.nodeNumberColor);
    visit(64, m.backgroundColor);
    visit(68, m.chartMargin);
    visit(72, m.criticalLineWidth);
    visit(76, m.workLineWidth);
    visit(80, m.floatLineWidth);
    visit(84, m.dummyLineWidth);
    visit(88, m.reservedWidth);
    visit(92, m.milestoneLineWidth);
    visit(96, m.showWorkDuration);
    visit(100, m.resourceRowHeight);
    visit(104, m.resourceGraphMargin);
    visit(108, m.resourceScaleCount);
    visit(112, m.paperSize);
    visit(116, m.paperOrientation);
    visit(120, m.printZoomX);
    visit(124, m.printZoomY);
    visit(128, m.printZoomLocked);
    visit(132, m.workNodeOffset);
    visit(136, m.arrowLength);
    visit(140, m.workDrawValue);
    visit(144, m.nodeGap);
    visit(148, m.useScreenColors);
}

using Image = std::array<unsigned char, kDrawMetricsImageSize>;

} // namespace

void WriteDrawMetricsImage(int handle, const TDrawMetrics& metrics)
{
    Image image{};
    // The table takes a reference it could write through, so the const argument is copied first.
    TDrawMetrics m = metrics;
    ForEachField(m, [&image](std::size_t offset, auto& field) {
        const auto written = FiniteForFile(field);
        std::memcpy(image.data() + offset, &written, sizeof(written));
    });
    FileWrite(handle, image.data(), static_cast<int>(image.size()));
}

void ReadDrawMetricsImage(int handle, TDrawMetrics& m)
{
    Image image{};
    const int got = FileRead(handle, image.data(), static_cast<int>(image.size()));
    const std::size_t have = got > 0 ? static_cast<std::size_t>(got) : 0;
    ForEachField(m, [&](std::size_t offset, auto& field) {
        // Only fields that arrived whole are taken: after a read of 102 bytes the field at 96 is
        // used, while the one at 100 would need 104 and keeps its value. A failed read counts as 0
        // bytes and changes nothing.
        if (offset + sizeof(field) > have) return;
        auto read = field;
        std::memcpy(&read, image.data() + offset, sizeof(read));
        TakeReadValue(handle, field, read);
    });
}
