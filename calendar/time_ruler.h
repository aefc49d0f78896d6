// A time-scale ruler: one strip of the chart frame with a title cell and the
// marks and labels of one unit of time along the axis. This is the ruler as a
// value: fields, defaults, copy, compare, file records and the snapshot the
// settings dialog edits.
#pragma once

#include "core/font_brush.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

struct projectscale;

class Tprojectscale {
public:
    // A new ruler has an empty title, default fonts and every other field 0; its
    // frame then restores the defaults with the ruler's title.
    Tprojectscale() = default;

    void RestoreDefaults(const std::string& title);
    void GetTitleFont(TZkFont* holder) const;
    void SetTitleFont(const TZkFont* holder);
    void GetScaleFont(TZkFont* holder) const;
    void SetScaleFont(const TZkFont* holder);
    double GetHeight() const { return Height; }

    // Copies and compares the stored fields but the two reserved values; the
    // run-time fields are neither copied nor compared.
    void Assign(const Tprojectscale& other);
    bool IsEqual(const Tprojectscale* other) const;
    // Every field agrees exactly, the run-time ones too.
    friend bool operator==(const Tprojectscale&, const Tprojectscale&) = default;

    // Version 2. The grid-line colour and width are not in the record.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    // The unversioned ruler block of the oldest documents.
    void LoadFromFileOld(int handle);

    projectscale GetSettings() const;
    void SetSettings(const projectscale& record);

    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    // Run-time, written by the frame before each drawing: where grid lines start
    // and how far they reach (negative: none), and the days the axis covers.
    double GridLineLength = 0.0;
    double GridLineTop = 0.0;
    double FirstDay = 0.0;
    double LastDay = 0.0;

    std::string Title; // GBK
    TZkFont TitleFont;
    std::int32_t TitleWidth = 0; // title-column width, plan units
    TZkFont ScaleFont;
    std::int32_t ScaleLineWidth = 0;
    std::int32_t LabelSpacing = 0; // a labelled step must be wider than this
    std::int32_t TickSpacing = 0;  // day width from which single days are marked
    TColor LineColor = 0;
    std::int32_t EdgeLineWidth = 0;
    bool GridLine = false;
    TColor GridLineColor = 0;
    std::int32_t GridLineWidth = 0;
    std::int32_t Height = 0;
};
