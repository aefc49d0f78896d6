// A cell of the Gantt table: the prefix drawn before its text (indentation and
// expand box of a name cell) and the text, kept as the lines it was wrapped into,
// with its font, colours, rectangle (chart units), alignment and border pen.
// The cells of a child work's row read the cell of the same column in their
// parent's row: the number and the name prefix continue the parent's.
//
// The text is wrapped once, when the cell is filled, as the screen measures it at
// scale 1; painting reuses those lines at any scale. Cells are values: rows, the
// header and the merged table cells keep vectors of them.
//
// A cell of a hidden column is never drawn, yet keeps its text for the bar texts
// and the numbers of child rows: the row builder leaves its lines empty and the
// cell makes its text when asked (GetText) from its work, item, parent cell and
// calendar, which the row list keeps as long as the cell (see DeferText).
#pragma once

#include "core/draw_mode.h"
#include "core/font_brush.h"
#include "model/cell_prefix.h"
#include "platform/canvas.h"

class Tedge;
class TPrjCalendar;

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What measuring and wrapping cell texts gave, per font: the extent of every
// text measured and the lines of every text wrapped at a width.
//
// Nothing invalidates an entry: fonts and widths are part of the keys and text
// is measured at the fixed 96 dots per inch, so an answer never changes. The
// Gantt state keeps one across its rebuilds (most texts of a refreshed plan
// were measured by the rebuild before); it forgets everything when it holds
// kMaxEntries answers. A test compares cells wrapped through a shared memo with
// cells that each wrap on a fresh canvas.
struct TGanttTextMemo {
    static constexpr std::size_t kMaxEntries = 1u << 20;
    struct Wrapped {
        std::vector<std::string> lines;
        double height = 0.0;
    };
    // The answers of one font: extents by text, wrapped lines by the width's
    // eight bytes followed by the GBK text.
    struct FontAnswers {
        std::uint64_t id = 0; // never given to other answers, in any memo
        std::unordered_map<std::u16string, TSize> extents;
        std::unordered_map<std::string, Wrapped> wrapped;
    };
    // By the font attributes that change a text's extent (the colour does not).
    std::unordered_map<std::u16string, FontAnswers> fonts;
    std::size_t entries = 0; // extents and wrapped texts over all fonts
};

// Measures and wraps cell texts for the cells filled during one operation (a
// row rebuild, a single cell) through a memo; a measuring canvas is made only
// when the memo lacks an answer. The answers of the font last asked for are
// found without building its key again, as a row's cells share one font.
class TGanttTextLayout {
public:
    // A null canvas: a screen measuring canvas of its own when needed; a null
    // memo: one of its own for this layout's life.
    explicit TGanttTextLayout(TCanvas* measure = nullptr, TGanttTextMemo* memo = nullptr);
    ~TGanttTextLayout();
    TGanttTextLayout(const TGanttTextLayout&) = delete;
    TGanttTextLayout& operator=(const TGanttTextLayout&) = delete;

    // The canvas through which all measuring goes (answers from the memo).
    TCanvas& Canvas();
    // Greedy wrapping (WrapTextToLines) in the canvas's current font.
    double Wrap(const std::string& text, double width, std::vector<std::string>& lines);
    // Names the answers for the canvas's current font: the same number means
    // the same font measured the same way.
    std::uint64_t FontId();
    // The same for the font, as the canvas would measure in it.
    std::uint64_t FontIdOf(const TFont& font);

private:
    class MemoCanvas;
    TGanttTextMemo::FontAnswers& AnswersFor(const TFont& font);
    // Forgets everything once the memo is full; true when it did.
    bool MakeRoom();

    TGanttTextMemo ownMemo_;
    std::unique_ptr<MemoCanvas> canvas_;
    TGanttTextMemo* memo_;
    TFont lastFont_;
    TGanttTextMemo::FontAnswers* lastAnswers_ = nullptr; // those of lastFont_
    std::u16string fontKey_;                             // reused, so that a look-up allocates nothing
    std::string wrapKey_;
};

// What a cell's text is made from, for the kinds whose text is a function of
// one number and a format alone (see GanttCellTextKey): equal keys, equal texts.
struct TCellTextKey {
    std::int32_t kind = 0;
    std::int32_t format = 0;
    std::uint64_t value = 0;
    bool operator==(const TCellTextKey&) const = default;
};

class TGanttCell {
public:
    TGanttCell() { SetDefaults(); }

    // Width, height 0; alignment -1; line width 1; line colour green; solid.
    void SetDefaults();
    // The cell font takes the font's attributes; the prefix a copy of it in the
    // display colour; both colours are kept.
    void SetFont(const TZkFont& font, TColor displayColor, TColor printColor);
    void SetBorder(TColor lineColor, double lineWidth, int lineStyle);
    // Stores the rectangle and alignment, takes the prefix, places it, gives it
    // the cell font and wraps the text (through the layout when one is given).
    // Without wrap the text stays one line: the row builder passes that for the
    // cells of hidden columns, whose lines are never drawn, only read joined.
    void Set(const TCellPrefix& prefix, const std::string& text, const TPosition2D& position, double width,
             double height, int alignment, TGanttTextLayout* layout = nullptr, bool wrap = true);
    // Takes every member of the look but the lines, whose room stays for the
    // text laid out next (a rebuild reuses the cells of the rows before), and
    // the prefix, which filling the cell gives anew in every field.
    void TakeLook(const TGanttCell& look);
    // What Set does before the text: rectangle and alignment, and the prefix
    // (already in the cell) placed inside the borders in the cell font.
    void Place(const TPosition2D& position, double width, double height, int alignment);
    // The text is not made now but whenever GetText asks while the cell has no
    // lines: the work's text of the item (index, kind) after the parent cell, in
    // the calendar. The work, parent cell and calendar must outlive the cell.
    void DeferText(const Tedge* work, int index, int kind, const TGanttCell* parentCell, const TPrjCalendar* calendar);

    // The text is kept whole in one line, to be wrapped by WrapNow before it
    // is drawn: a rebuild fills every row, and only the painted ones need
    // their lines. The text made by DeferText, when there is one, is made now.
    void WrapLater();
    // The same with the text GetText would give, made by the caller already.
    void WrapLater(std::string_view text);
    bool IsWrapPending() const { return wrapPending_; }
    // Wraps the text kept by WrapLater as LayoutText would have then (the
    // cell's font, place and prefix have not changed since); nothing otherwise.
    void WrapNow(TGanttTextLayout* layout);

    // The text lines joined without a separator; for a cell whose text was
    // deferred and that has no lines, the text made now.
    std::string GetText() const;
    double GetWidth() const { return Width; }
    double GetHeight() const { return Height; }
    void SetY(double y);
    void PlacePrefix();
    // Wraps the text into the lines; the wrapped height (0: kept as one line).
    // Lines wrapped before from the same text, in the same font measured the
    // same way (TGanttTextLayout::FontId) and at the same width stay as they
    // are; any other change, or lines set from outside, wraps afresh.
    double LayoutText(const std::string& text, TGanttTextLayout* layout = nullptr);
    // For a cell filled before from the same look and item at the same place,
    // without a prefix: true when its lines already spell the text, wrapped
    // in the font of the layout's id fontId at this width (or still waiting
    // to be wrapped, WrapLater), so that filling it again would change
    // nothing. Reads only the cell's first members.
    bool KeepsLines(std::string_view text, std::uint64_t fontId) const;
    // The same for a cell with a prefix, given the prefix filling would give
    // it: when its text, button and shown flag are the cell's, the text area
    // is the one the lines were wrapped for.
    bool KeepsLines(std::string_view text, std::uint64_t fontId, const TCellPrefix& prefix) const;
    // The same for a text made from the key: the lines were made from an equal
    // key, so the text need not be made to be compared.
    bool KeepsLines(const TCellTextKey& key, std::uint64_t fontId) const;
    // The lines were made from the key's text. Kept until the text is set
    // again by any other means (Set, LayoutText, DeferText, WrapLater).
    void SetTextKey(const TCellTextKey& key)
    {
        textKey_ = key;
        keyed_ = true;
    }
    // The members a look gives every cell of a row (font, colours, rule line,
    // background) are those of the other look.
    bool HasLookOf(const TGanttCell& look) const;
    // The text rectangle in device units.
    void GetTextArea(double margin, const TPertDrawMode& drawMode, TPosition2D& topLeft, double& width,
                     double& height) const;
    double GetTextHeight(const TPertDrawMode& drawMode, double gap) const;
    // The holder takes the cell font in the text colour of the output kind.
    void ApplyFont(TZkFont& font, const TPertDrawMode& drawMode) const;

    void DrawText(const TPertDrawMode& drawMode) const;
    void DrawBackground(const TPertDrawMode& drawMode) const;
    void DrawRightBorder(const TPertDrawMode& drawMode) const;
    void DrawTopBorder(const TPertDrawMode& drawMode) const;
    void SetupPen(const TPertDrawMode& drawMode) const;
    // Edges included, chart units.
    bool ContainsPoint(const TPosition2D& point) const;

    // The members a rebuild reads of a cell that keeps its text come first,
    // so that they share the cell's first cache lines (see KeepsLines).
    TPosition2D Position; // top-left, chart units
    double Width = 0.0;
    double Height = 0.0;
    double LineWidth = 1.0;
    std::vector<std::string> Lines; // GBK

private:
    struct DeferredText {
        const Tedge* work = nullptr; // none: the text is the lines
        const TGanttCell* parentCell = nullptr;
        const TPrjCalendar* calendar = nullptr;
        int index = 0;
        int kind = 0;
    };
    // What the lines were wrapped from, besides their text (font 0: nothing).
    struct WrapState {
        std::uint64_t fontId = 0;
        double width = 0.0;
        double height = 0.0;
    };
    WrapState wrapped_;
    DeferredText deferred_;
    TCellTextKey textKey_;
    bool keyed_ = false;       // textKey_ holds
    bool wrapPending_ = false; // the one line is the whole text, not yet wrapped

public:
    int Alignment = -1; // -1 only the top border; 0 left, 1 centre, 2 right
    TCellPrefix Prefix;
    TZkFont Font;
    TColor DisplayColor = 0; // text on the screen
    TColor PrintColor = 0;   // text in every other output
    TColor LineColor = 0x00FF00;
    int LineStyle = psSolid;
    // Work cells take their row style's background, header cells row style 0's.
    TColor BackColor = clWhite;

private:
    bool LinesSpell(std::string_view text) const;
    // KeepsLines but for the text: the lines would be wrapped the same.
    bool KeepsWrap(std::uint64_t fontId) const;
};
