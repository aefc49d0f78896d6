// The legend of a chart's explanation panel: its size and which optional
// work-kind samples it shows. The samples themselves are drawn by the panel.
#pragma once

#include <cstdint>

class TPertDrawMode;

class TPertTuli {
public:
    TPertTuli() { SetDefaults(); }

    // Sizes and reserved values; the sample flags are left as they are.
    void SetDefaults();
    void Assign(const TPertTuli& other) { *this = other; }
    bool IsEqual(const TPertTuli& other) const;
    friend bool operator==(const TPertTuli&, const TPertTuli&) = default;

    // In the bottom strip (placement above 1) a vertical rule at the right edge
    // of a legend column, from (x + width, y) down by height, in the caller's
    // pen colour and width; nothing in other placements.
    void DrawColumnLine(int showMode, int x, int y, const TPertDrawMode& mode, double width, double height) const;

    // Version 2: int32 version, then the body of 31 bytes.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    // The same body without the version.
    void LoadFromOldFile(int handle);

    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    double TuliWidth = 0.0;  // one legend column, bottom strip
    double TuliHeight = 0.0; // the legend, right strip
    // Bytes as stored; a sample shows when its byte is not 0. A new legend shows
    // none, so that a new panel writes the same bytes every time.
    std::uint8_t ShowSuspended = 0;
    std::uint8_t ShowAuxiliary = 0;
    std::uint8_t ShowDummy = 0;

private:
    void ReadBody(int handle);
};
