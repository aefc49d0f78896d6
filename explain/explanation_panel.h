// The explanation panel of a chart frame: placement and size, a free note text,
// the title block (the explanation table of project facts, or two title bars)
// and the legend. Every chart frame owns one.
#pragma once

#include "core/font_brush.h"
#include "explain/legend_sample.h"
#include "explain/title_bar.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Tpertgra;
class TPertDrawMode;
struct TPosition2D;

class Tpertexplain {
public:
    enum : int { HiddenPanel = 0, RightPanel = 1, BottomPanel = 2 };
    static constexpr int kTextCount = 19;

    Tpertexplain();

    // Only the constructor gives the defaults: resetting a frame keeps its panel.
    void SetDefaults();
    void Assign(const Tpertexplain& other);
    // Every field as operator== has it, but the fonts (the title bars' too) by TZkFont::IsEqual.
    bool IsEqual(const Tpertexplain* other) const;
    // Every field agrees exactly, the fonts in every attribute.
    friend bool operator==(const Tpertexplain&, const Tpertexplain&) = default;

    // The 19 title-block texts in their fixed order: Danwei, Cell1..Cell14,
    // StartTimeCaption, EndTimeCaption, StartTimeText, EndTimeText.
    std::vector<std::string> GetTexts() const;
    void SetTexts(const std::vector<std::string>& texts);

    // Version 2 (see the writer for the layout).
    void SaveToFile(int handle) const;
    // A version below 2 reads nothing more; later versions read the same body.
    void LoadFromFile(int handle);
    // The unversioned layout of older documents, whose extent depends on the
    // program version that wrote them.
    void LoadFromOldFile(int handle, double programVersion);

    // ---- drawing ----
    // The right strip with its top-left corner at device (x, y); only in ShowMode 1.
    void DrawAtTime(Tpertgra* plan, int x, int y, double contentHeight, TPertDrawMode* mode);
    // The bottom strip from its top-left corner in plan units; only in ShowMode 2
    // with a height above 0.
    void DrawBesideTable(TPertDrawMode* mode, Tpertgra* plan, const TPosition2D& origin, double contentHeight);
    double GetPanelHeight(Tpertgra* plan, double contentHeight) const;
    // The two fonts as copies coloured for the output kind, and set on the canvas.
    TFont GetNoteFont(int outputKind) const;
    TFont GetTitleBlockFont(int outputKind) const;
    void ApplyNoteFont(const TPertDrawMode& mode) const;
    void ApplyTitleBlockFont(const TPertDrawMode& mode) const;
    // The parts of a strip, in device units unless an origin in plan units is named.
    TPoint GetTableOrigin(TPoint corner, double contentHeight, Tpertgra* plan, const TPertDrawMode& mode) const;
    int GetRightTitleBarOrigin(const TPertDrawMode& mode, const TPosition2D& origin, double contentHeight,
                               Tpertgra* plan) const;
    // Refreshes the automatic start, end and duration texts before drawing them.
    void DrawTable(TPoint corner, Tpertgra* plan, const TPertDrawMode& mode);
    void DrawTableCell(const std::string& text, double x, double y, double w, double h,
                       const TPertDrawMode& mode) const;
    // The memo's lines, clipped to its cell of the given height.
    void DrawTitleBlockMemo(TPoint corner, double width, double height, const TPertDrawMode& mode) const;
    void DrawNoteText(TPoint corner, double contentHeight, Tpertgra* plan, const TPertDrawMode& mode) const;
    // The width of all legend columns drawn; 0 when there is no legend.
    double DrawLegend(TPoint corner, const TPertDrawMode& mode, Tpertgra* plan) const;
    void DrawLegendWithRule(TPoint corner, const TPertDrawMode& mode, Tpertgra* plan) const;
    void DrawBottomStripRule(Tpertgra* plan, const TPosition2D& origin, const TPertDrawMode& mode) const;
    void DrawRightStripRule(TPoint corner, double contentHeight, Tpertgra* plan, const TPertDrawMode& mode) const;

    std::int32_t ShowMode = HiddenPanel;
    std::int32_t PanelWidth = 300;
    std::int32_t PanelHeight = 160;
    std::int32_t NoteLeftMargin = 20;
    std::int32_t NoteRightMargin = 20;
    std::vector<std::string> NoteLines;
    TZkFont NoteFont;
    TColor NoteColor = clYellow;
    TColor NotePrintColor = clBlack;
    std::vector<std::string> TitleBlockLines;
    TZkFont TitleBlockFont;
    TColor TitleBlockColor = clYellow;
    TColor TitleBlockPrintColor = clBlack;
    std::string Danwei;
    std::string Cell1, Cell2, Cell3, Cell4, Cell5, Cell6, Cell7, Cell8, Cell9, Cell10;
    std::string Cell11, Cell12, Cell13, Cell14;
    std::string StartTimeCaption;
    std::string EndTimeCaption;
    std::string StartTimeText;
    std::string EndTimeText;
    bool AutoStartTime = true;
    bool AutoEndTime = true;
    bool AutoDuration = true;
    std::int32_t TitleStyle = 0; // 0 the explanation table, 1 the two title bars
    TTitleBar RightTitleBar;
    TTitleBar LeftTitleBar;
    TPertTuli Tuli;

private:
    std::array<std::string*, kTextCount> TextFields();
    std::array<const std::string*, kTextCount> TextFields() const;
};
