// A title bar of the explanation panel: a two-column table of rows, each a
// caption beside a text, drawn in one font.
#pragma once

#include "core/font_brush.h"

#include <cstdint>
#include <string>
#include <vector>

class TPertDrawMode;

class TTitleBar {
public:
    TTitleBar() { SetDefaults(); }

    // Shown, caption column 100, text column 200; nothing else is touched.
    void SetDefaults();
    void Assign(const TTitleBar& other);
    bool IsEqual(const TTitleBar& other) const;
    // Every field agrees exactly.
    friend bool operator==(const TTitleBar&, const TTitleBar&) = default;

    void GetColumnWidths(double& captionWidth, double& textWidth) const;
    void SetColumnWidths(double captionWidth, double textWidth);
    int GetColumnCount() const { return 2; }
    // The longer of the two columns; a missing cell is blank.
    int GetRowCount() const;
    void GetItems(std::vector<std::string>& captions, std::vector<std::string>& texts) const;
    void SetItems(const std::vector<std::string>& captions, const std::vector<std::string>& texts);
    bool IsShown() const { return Visible && GetRowCount() > 0; }

    // Sizes on the context's canvas, for placing the bar. The row height leaves
    // the bar's font on the canvas.
    double GetDrawWidth(const TPertDrawMode& mode) const;
    double GetRowHeight(const TPertDrawMode& mode) const;
    double GetDrawHeight(const TPertDrawMode& mode) const { return GetRowHeight(mode) * GetRowCount(); }

    // ---- drawing ----
    // The rows at (Left, Top), sharing Height, in the bar's font and the pen
    // colour and mode the caller set; nothing when hidden. Leaves the pen, brush
    // and font as it drew with them.
    void Draw(const TPertDrawMode& mode) const;

    // Version 2: version, Left, Top, captions, texts, font record, Visible byte,
    // three doubles.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    // The older layout: no version, stream strings, the version-2 font body. The
    // program version is not needed.
    void LoadFromOldFile(int handle, double programVersion);

    // Where the bar was last drawn and the height its rows shared, in canvas
    // units; set by the owner before each drawing (0 until the first).
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::vector<std::string> Captions; // GBK
    std::vector<std::string> Texts;    // GBK
    TZkFont Font;
    bool Visible = true;
    double CaptionWidth = 100.0; // plan units
    double TextWidth = 200.0;    // plan units
    double Height = 0.0;

private:
    void ReadTail(int handle);
};
