// The drawing metrics of a plan: row height, node sizes, colours and line widths
// of the network views, resource bands and print setup. A plan holds three of
// them (active, screen colour set, print colour set). The record is stored as
// one fixed image of 152 bytes, so its layout is fixed field by field.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstdint>

struct TDrawMetrics {
    std::int32_t rowHeight = 0;
    std::int32_t reservedA = 0;
    std::int32_t reservedB = 0;
    float reservedFloat = 0.0f;
    std::int32_t reservedC = 0;
    std::int32_t firstRow = 0;
    std::int32_t nodeSpacing = 0;
    std::int32_t nodeHalfWidth = 0;
    std::int32_t nodeHalfHeight = 0;
    TColor criticalColor = 0;
    TColor workLineColor = 0;
    TColor floatLineColor = 0;
    TColor reservedColorA = 0;
    TColor reservedColorB = 0;
    TColor milestoneColor = 0;
    TColor nodeNumberColor = 0;
    TColor backgroundColor = 0;
    std::int32_t chartMargin = 0;
    std::int32_t criticalLineWidth = 0;
    std::int32_t workLineWidth = 0;
    std::int32_t floatLineWidth = 0;
    std::int32_t dummyLineWidth = 0;
    std::int32_t reservedWidth = 0;
    std::int32_t milestoneLineWidth = 0;
    std::uint8_t showWorkDuration = 0;
    std::uint8_t padding96[3] = {};
    std::int32_t resourceRowHeight = 0;
    std::int32_t resourceGraphMargin = 0;
    std::int32_t resourceScaleCount = 0;
    std::int32_t paperSize = 0;
    std::int32_t paperOrientation = 0;
    std::int32_t printZoomX = 0;
    std::int32_t printZoomY = 0;
    std::uint8_t printZoomLocked = 0;
    std::uint8_t padding128[3] = {};
    std::int32_t workNodeOffset = 0;
    std::int32_t arrowLength = 0;
    std::int32_t workDrawValue = 0;
    std::int32_t nodeGap = 0;
    std::uint8_t useScreenColors = 0;
    std::uint8_t padding148[3] = {};

    // Every field exactly, the reserved values and the padding included.
    friend bool operator==(const TDrawMetrics&, const TDrawMetrics&) = default;
};

static_assert(sizeof(TDrawMetrics) == 152);
static_assert(offsetof(TDrawMetrics, reservedFloat) == 12);
static_assert(offsetof(TDrawMetrics, criticalColor) == 36);
static_assert(offsetof(TDrawMetrics, showWorkDuration) == 96);
static_assert(offsetof(TDrawMetrics, resourceRowHeight) == 100);
static_assert(offsetof(TDrawMetrics, printZoomLocked) == 128);
static_assert(offsetof(TDrawMetrics, workNodeOffset) == 132);
static_assert(offsetof(TDrawMetrics, useScreenColors) == 148);

// Equal in every field that means something; the four reserved values at the
// front of the record and the padding are not compared.
bool IsEqualDrawMetrics(TDrawMetrics a, TDrawMetrics b);
