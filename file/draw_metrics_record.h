// The 152-byte image of one set of drawing metrics in the plan file, written
// and read field by field at fixed offsets (little-endian, gaps as zero bytes),
// so that the file layout never depends on how the compiler lays out the struct.
#pragma once

#include "plan/draw_metrics.h"

#include <cstddef>

constexpr std::size_t kDrawMetricsImageSize = 152;

void WriteDrawMetricsImage(int handle, const TDrawMetrics& m);
// A short read leaves the fields that the file did not hold as they were.
void ReadDrawMetricsImage(int handle, TDrawMetrics& m);
