/*
 * Lays out and paints the text, background and borders of one table cell, and answers text
 * measuring from a per-font memo. A fill takes a look, places the rectangle and prefix, then wraps
 * the text, keeps it for later, or defers it to the work. Wrapping runs on a canvas that looks in
 * the memo first and asks a real canvas on a miss. Each wrap records its font id and width, which
 * the reuse tests compare with the next fill to leave unchanged lines alone. Painting is const and
 * works from the stored lines, so a pending text has to be wrapped beforehand.
 */
#include "gantt/gantt_cell.h"

#include "core/record_io.h"
#include "core/text_layout.h"
#include "model/edge.h"
#include "platform/measure_only_canvas.h"
#include "platform/saturate.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// The font attributes that change a text's extent (the colour does not).
void AppendFontKey(std::u16string& key, const TFont& font)
{
    key += font.Name;
    key += u'\x01';
    // Heights may be negative, and the mask keeps the low 16 bits: -13 becomes 0xFFF3, distinct
    // from 13.
    key += static_cast<char16_t>(font.Height() & 0xFFFF);
    key += static_cast<char16_t>(font.Style);
    key += static_cast<char16_t>(font.Charset);
    key += static_cast<char16_t>(font.Orientation & 0xFFFF);
}

} // namespace

// Answers measuring from the memo, else from the real canvas (a screen
// measuring canvas made on the first miss when none was given); draws nothing.
class TGanttTextLayout::MemoCanvas : public TMeasureOnlyCanvas {
public:
    MemoCanvas(TCanvas* real, TGanttTextLayout& layout) : real_(real), layout_(layout) {}

    // The first look-up sits in its own block because its reference must not outlive it: MakeRoom
    // may destroy the answers it points to. The insertion therefore looks the font up a second
    // time.
    TSize TextExtent(const UnicodeString& text) override
    {
        {
            const TGanttTextMemo::FontAnswers& answers = layout_.AnswersFor(Font);
            const auto it = answers.extents.find(text);
            if (it != answers.extents.end()) return it->second;
        }
        if (!real_) {
            own_ = CreateScreenCanvas();
            real_ = own_.get();
        }
        // The real canvas is left holding this font; nothing here puts its former one back.
        real_->Font = Font;
        const TSize size = real_->TextExtent(text);
        layout_.MakeRoom();
        layout_.AnswersFor(Font).extents.emplace(text, size);
        ++layout_.memo_->entries;
        return size;
    }

private:
    TCanvas* real_;
    std::unique_ptr<TCanvas> own_;
    TGanttTextLayout& layout_;
};

// The memo canvas keeps a reference to this layout and reaches the memo through it, so the layout
// has to stay at one address while the canvas lives.
TGanttTextLayout::TGanttTextLayout(TCanvas* measure, TGanttTextMemo* memo) : memo_(memo ? memo : &ownMemo_)
{
    canvas_ = std::make_unique<MemoCanvas>(measure, *this);
}

// Defined here because destroying canvas_ needs the complete MemoCanvas, which the header only
// declares.
TGanttTextLayout::~TGanttTextLayout() = default;

TCanvas& TGanttTextLayout::Canvas() { return *canvas_; }

// Finds or creates the answers of a font. The returned reference survives later insertions, since
// unordered_map does not move its elements, but not the clearing in MakeRoom.
TGanttTextMemo::FontAnswers& TGanttTextLayout::AnswersFor(const TFont& font)
{
    if (lastAnswers_ && font == lastFont_) return *lastAnswers_;
    fontKey_.clear();
    AppendFontKey(fontKey_, font);
    auto it = memo_->fonts.find(fontKey_);
    if (it == memo_->fonts.end()) {
        static std::atomic<std::uint64_t> lastId{0};
        TGanttTextMemo::FontAnswers answers;
        // Ids start at 1, which leaves 0 free to mean "never wrapped". A font met again after the
        // memo was emptied gets a new id, so cells wrapped under the old one no longer match and
        // wrap afresh.
        answers.id = ++lastId;
        it = memo_->fonts.emplace(fontKey_, std::move(answers)).first;
    }
    lastFont_ = font;
    lastAnswers_ = &it->second;
    return it->second;
}

std::uint64_t TGanttTextLayout::FontId() { return AnswersFor(canvas_->Font).id; }

std::uint64_t TGanttTextLayout::FontIdOf(const TFont& font) { return AnswersFor(font).id; }

// Called before an insertion, so that the new entry goes into the emptied memo. All fonts go at
// once.
bool TGanttTextLayout::MakeRoom()
{
    if (memo_->entries < TGanttTextMemo::kMaxEntries) return false;
    memo_->fonts.clear();
    memo_->entries = 0;
    // The pointer led into the map just cleared; left in place, the shortcut in AnswersFor would
    // follow it.
    lastAnswers_ = nullptr;
    return true;
}

double TGanttTextLayout::Wrap(const std::string& text, double width, std::vector<std::string>& lines)
{
    // Without a positive width the result is neither looked up nor kept; the texts measured on the
    // way still enter the memo.
    if (width <= 0) return WrapTextToLines(canvas_.get(), text, width, kWrapGreedy, lines);
    // The width's bytes have a fixed length, so width and text cannot run into each other in the
    // key. Widths must agree to the last bit to share an entry.
    char bits[sizeof(double)];
    std::memcpy(bits, &width, sizeof bits);
    wrapKey_.assign(bits, sizeof bits);
    wrapKey_ += text;
    {
        const TGanttTextMemo::FontAnswers& answers = AnswersFor(canvas_->Font);
        const auto it = answers.wrapped.find(wrapKey_);
        if (it != answers.wrapped.end()) {
            lines = it->second.lines;
            return it->second.height;
        }
    }
    TGanttTextMemo::Wrapped w;
    w.height = WrapTextToLines(canvas_.get(), text, width, kWrapGreedy, w.lines);
    // Copied rather than moved, as the memo takes w itself further down.
    lines = w.lines;
    const double height = w.height;
    // Measuring may have emptied the memo: the font's answers are found again.
    MakeRoom();
    AnswersFor(canvas_->Font).wrapped.emplace(wrapKey_, std::move(w));
    ++memo_->entries;
    return height;
}

void TGanttCell::SetDefaults()
{
    Width = 0.0;
    Height = 0.0;
    Alignment = -1;
    LineWidth = 1.0;
    LineColor = 0x00FF00;
    LineStyle = psSolid;
}

void TGanttCell::SetFont(const TZkFont& font, TColor displayColor, TColor printColor)
{
    Font.GetFont().Assign(font.GetFont());
    TZkFont prefixFont(font);
    prefixFont.GetFont().Color = displayColor;
    Prefix.SetFont(prefixFont);
    DisplayColor = displayColor;
    PrintColor = printColor;
}

void TGanttCell::SetBorder(TColor lineColor, double lineWidth, int lineStyle)
{
    LineColor = lineColor;
    LineWidth = lineWidth;
    LineStyle = lineStyle;
}

void TGanttCell::Set(const TCellPrefix& prefix, const std::string& text, const TPosition2D& position, double width,
                     double height, int alignment, TGanttTextLayout* layout, bool wrap)
{
    // The prefix goes in before Place, which positions it and gives it the cell font. The font and
    // line width must be set by then, because Place reads both.
    Prefix = prefix;
    Place(position, width, height, alignment);
    deferred_ = {};
    keyed_ = false;
    if (wrap) {
        LayoutText(text, layout);
        return;
    }
    Lines.assign(1, text);
    // Font id 0 marks the lines as not wrapped, so a later LayoutText or KeepsLines does not take
    // this single line for a finished wrap.
    wrapped_ = {};
    wrapPending_ = false;
}

// Leaves Lines, the wrap record, the pending flag and the text key as they were: KeepsLines needs
// them to tell whether the next fill would change anything.
void TGanttCell::TakeLook(const TGanttCell& look)
{
    // Member by member: copying the whole cell would copy the prefix's text
    // and font only to have them replaced.
    if (!(Font == look.Font)) Font = look.Font;
    DisplayColor = look.DisplayColor;
    PrintColor = look.PrintColor;
    Position = look.Position;
    Width = look.Width;
    Height = look.Height;
    Alignment = look.Alignment;
    LineWidth = look.LineWidth;
    LineColor = look.LineColor;
    LineStyle = look.LineStyle;
    BackColor = look.BackColor;
    // A look without a deferral also clears one left from the cell's previous use, which would
    // otherwise make KeepsWrap refuse.
    deferred_ = look.deferred_;
}

void TGanttCell::Place(const TPosition2D& position, double width, double height, int alignment)
{
    Position = position;
    Width = width;
    Height = height;
    Alignment = alignment;
    PlacePrefix();
    Prefix.SetFont(Font);
}

void TGanttCell::DeferText(const Tedge* work, int index, int kind, const TGanttCell* parentCell,
                           const TPrjCalendar* calendar)
{
    // GetText turns to the work only while there are no lines, so old ones would hide the deferred
    // text.
    Lines.clear();
    wrapped_ = {};
    wrapPending_ = false;
    keyed_ = false;
    deferred_ = DeferredText{work, parentCell, calendar, index, kind};
}

// GetText returns a string of its own, which lives until the call ends; the view stays valid while
// the lines and the deferral are replaced.
void TGanttCell::WrapLater() { WrapLater(GetText()); }

void TGanttCell::WrapLater(std::string_view text)
{
    // Shrinking to one line keeps the first string's storage for the new text.
    Lines.resize(1);
    Lines.front().assign(text);
    deferred_ = {};
    keyed_ = false;
    wrapped_ = {};
    wrapPending_ = true;
}

void TGanttCell::WrapNow(TGanttTextLayout* layout)
{
    if (!wrapPending_) return;
    // A copy is needed, since LayoutText rewrites Lines while it still reads the text. WrapLater
    // cleared the wrap record, so neither reuse test there can mistake the pending line for a
    // wrapped one.
    const std::string text = GetText();
    LayoutText(text, layout);
}

bool TGanttCell::LinesSpell(std::string_view text) const
{
    // Byte by byte: the texts are short, and the library's wide compare read
    // past their ends in ways that cost more than the comparing.
    std::size_t at = 0;
    for (const std::string& line : Lines) {
        const std::size_t n = line.size();
        // at never exceeds the text's size, so the subtraction cannot wrap round. Lines "ab" and
        // "cd" fail against "abc" here, as 2 > 1, and against "abcde" at the end, as 4 is not 5.
        if (n > text.size() - at) return false;
        const char* a = text.data() + at;
        const char* b = line.data();
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        at += n;
    }
    return at == text.size();
}

std::string TGanttCell::GetText() const
{
    if (Lines.empty() && deferred_.work && deferred_.calendar)
        return deferred_.work->GetCellText(deferred_.index, deferred_.kind, deferred_.parentCell, *deferred_.calendar);
    if (Lines.size() == 1) return Lines.front();
    std::string text;
    for (const std::string& line : Lines) text += line;
    return text;
}

void TGanttCell::SetY(double y)
{
    // The prefix holds its own absolute position and has to follow. The wrap stays valid, as the
    // text width does not depend on y.
    Position.y = y;
    PlacePrefix();
}

// Must run again whenever the position, height or line width changes. For a cell at (10, 20) with
// height 18 and line width 1, the prefix lands at (12, 22) with height 15. The absolute value
// keeps the result from going negative: height 0 gives 3.
void TGanttCell::PlacePrefix()
{
    Prefix.SetPosition({Position.x + LineWidth + 1.0, Position.y + LineWidth + 1.0});
    Prefix.Height = std::fabs(Height - 2 * LineWidth - 1.0);
}

namespace {

// The width of a cell's text area (device units) between the prefix's right
// edge and the right border, less the margins.
double TextAreaWidth(double prefixRight, double cellRight, double margin, double scale)
{
    // Both edges come in already scaled; only the gap and margins are scaled here. Edges 12 and
    // 109 at scale 1 without margin give 109 - 13 = 96. A narrow cell can give a negative width.
    const double left = prefixRight + 1.0 * scale;
    return cellRight - left - margin * scale - margin * scale;
}

} // namespace

double TGanttCell::LayoutText(const std::string& text, TGanttTextLayout* layout)
{
    deferred_ = {};
    wrapPending_ = false;
    // The key goes even when the lines stay, so SetTextKey has to follow this call, not precede
    // it.
    keyed_ = false;
    // A rebuild fills the cells of the rows before again: most keep their text
    // in the same font and place. Without a prefix, the text area's width at
    // scale 1 needs no canvas (GetTextArea works it out the same way).
    if (layout && !Prefix.Shown && !Lines.empty() && wrapped_.fontId != 0 &&
        wrapped_.width == TextAreaWidth(Prefix.Position.x, Position.x + Width - LineWidth, 0.0, 1.0) &&
        wrapped_.fontId == layout->FontIdOf(Font.GetFont()) && LinesSpell(text))
        return wrapped_.height;
    // A layout made here has an empty memo and hence a new font id, so lines wrapped earlier do
    // not match and the text is wrapped again.
    std::unique_ptr<TGanttTextLayout> own;
    if (!layout) {
        own = std::make_unique<TGanttTextLayout>();
        layout = own.get();
    }
    TCanvas& canvas = layout->Canvas();
    canvas.Font.Assign(Font.GetFont());
    TPertDrawMode drawMode;
    drawMode.Canvas = &canvas;
    TPosition2D topLeft;
    double width = 0.0, height = 0.0;
    GetTextArea(0.0, drawMode, topLeft, width, height);
    // A rebuild fills the cells of the rows before again: most keep their text.
    const std::uint64_t fontId = layout->FontId();
    if (!Lines.empty() && wrapped_.fontId == fontId && wrapped_.width == width && LinesSpell(text))
        return wrapped_.height;
    const double h = layout->Wrap(text, width, Lines);
    // Keeps the whole text readable through GetText and Lines non-empty, which the reuse tests
    // require.
    if (h == 0.0) Lines.assign(1, text);
    // If wrapping emptied the memo, this id is already out of use. The cost is one more wrap at
    // the next fill, not a wrong match.
    wrapped_ = WrapState{fontId, width, h};
    return h;
}

// Widths are compared exactly, which works because both sides come from the same formula on the
// same members. A deferred text is refused, as the lines do not hold it.
bool TGanttCell::KeepsWrap(std::uint64_t fontId) const
{
    // Without a prefix the prefix stands where PlacePrefix put it, and the
    // text area's width at scale 1 is worked out as GetTextArea does.
    // A cell still waiting to be wrapped was filled from the same look and
    // item at the same place: it wraps the same.
    return !Lines.empty() && fontId != 0 && !deferred_.work &&
           (wrapPending_ ||
            (wrapped_.fontId == fontId && wrapped_.width == TextAreaWidth(Position.x + LineWidth + 1.0,
                                                                          Position.x + Width - LineWidth, 0.0, 1.0)));
}

bool TGanttCell::KeepsLines(std::string_view text, std::uint64_t fontId) const
{
    return KeepsWrap(fontId) && LinesSpell(text);
}

bool TGanttCell::KeepsLines(const TCellTextKey& key, std::uint64_t fontId) const
{
    // textKey_ keeps its old value after the key is dropped, so keyed_ has to be tested as well.
    return keyed_ && textKey_ == key && KeepsWrap(fontId);
}

bool TGanttCell::KeepsLines(std::string_view text, std::uint64_t fontId, const TCellPrefix& prefix) const
{
    // The cell stands where it stood, in the same font (the caller's test),
    // and its last wrap was worked out from this very prefix.
    if (!prefix.Shown) return !Prefix.Shown && KeepsLines(text, fontId);
    return !Lines.empty() && fontId != 0 && (wrapped_.fontId == fontId || wrapPending_) && !deferred_.work &&
           Prefix.Shown && Prefix.Text == prefix.Text && Prefix.Kind == prefix.Kind &&
           Prefix.ButtonSize == prefix.ButtonSize && Prefix.Position.x == Position.x + LineWidth + 1.0 &&
           LinesSpell(text);
}

// Rectangle, alignment and deferral are not compared, though TakeLook copies them: equal looks
// here do not mean that TakeLook would change nothing.
bool TGanttCell::HasLookOf(const TGanttCell& look) const
{
    return Font == look.Font && DisplayColor == look.DisplayColor && PrintColor == look.PrintColor &&
           LineWidth == look.LineWidth && LineColor == look.LineColor && LineStyle == look.LineStyle &&
           BackColor == look.BackColor;
}

void TGanttCell::GetTextArea(double margin, const TPertDrawMode& drawMode, TPosition2D& topLeft, double& width,
                             double& height) const
{
    // x by the horizontal scale, y by the vertical one: on a printer whose two
    // resolutions differ the text stays in its row.
    const double s = drawMode.GetScaleX();
    const double sy = drawMode.GetScaleY();
    const double prefixRight = Prefix.GetRightX(drawMode);
    const double left = prefixRight + 1.0 * s;
    // For x 10, width 100 and line width 1 at scale 2 the right edge is 218. The margin narrows
    // the width alone; topLeft and height leave it out.
    const double right = (Position.x + Width - LineWidth) * s;
    width = TextAreaWidth(prefixRight, right, margin, s);
    height = (Height - 2.0 * LineWidth) * sy;
    topLeft = TPosition2D(left, (Position.y + LineWidth) * sy);
}

// Measures in whatever font the canvas holds, so the caller sets the cell font first. The gap is
// added after the last line too: three lines of 12 with gap 2 give 42.
double TGanttCell::GetTextHeight(const TPertDrawMode& drawMode, double gap) const
{
    double total = 0.0;
    if (!drawMode.Canvas) return total;
    for (const std::string& line : Lines) total += drawMode.Canvas->TextHeight(ConvertToUnicodeString(line)) + gap;
    return total;
}

void TGanttCell::ApplyFont(TZkFont& font, const TPertDrawMode& drawMode) const
{
    font.GetFont().Assign(Font.GetFont());
    font.GetFont().Color = drawMode.OutputKind == kOutputScreen ? DisplayColor : PrintColor;
}

void TGanttCell::DrawText(const TPertDrawMode& drawMode) const
{
    if (Alignment == -1 || !drawMode.Canvas) return;
    DrawBackground(drawMode);
    TCanvas& canvas = *drawMode.Canvas;
    canvas.Font.Assign(Font.GetFont());
    const TColor color = drawMode.OutputKind == kOutputScreen ? DisplayColor : PrintColor;
    // A copy takes the output colour, since the stored prefix carries the display colour and this
    // method is const.
    TCellPrefix prefix = Prefix;
    prefix.Color = color;
    prefix.Draw(drawMode);
    // The prefix draws in its own font; the text goes in the cell's.
    canvas.Font.Assign(Font.GetFont());
    canvas.Font.Color = color;
    // Keeps the text from painting its own background over the one just drawn.
    canvas.Brush.Style = bsClear;

    TPosition2D topLeft;
    double w = 0.0, h = 0.0;
    GetTextArea(0.0, drawMode, topLeft, w, h);
    const TRect rect(TruncateToInt(topLeft.x), TruncateToInt(topLeft.y), TruncateToInt(topLeft.x + w),
                     TruncateToInt(topLeft.y + h));
    // Text that fits is centred vertically; taller text starts at the top so that its first lines
    // show. In a height of 30, two lines of 12 are centred and three start at the top.
    const double textHeight = GetTextHeight(drawMode, 0.0);
    DrawTextLines(canvas, Lines, rect, 0.0, Alignment, textHeight <= h ? kLinesCentred : kLinesFromTop, true, true);
}

void TGanttCell::DrawBackground(const TPertDrawMode& drawMode) const
{
    if (!drawMode.Canvas) return;
    TCanvas& canvas = *drawMode.Canvas;
    // Comes first because the pen width it sets is used below to move the top-left corner inwards,
    // off the border lines. The pen is made clear only afterwards, so the fill gets no outline.
    SetupPen(drawMode);
    const TColor color = drawMode.OutputKind != kOutputScreen ? clWhite : BackColor;
    double x1 = Position.x, y1 = Position.y, x2 = Position.x + Width, y2 = Position.y + Height;
    drawMode.ScalePoint(x1, y1);
    drawMode.ScalePoint(x2, y2);
    x1 += canvas.Pen.Width;
    y1 += canvas.Pen.Width;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = color;
    canvas.Pen.Style = psClear;
    canvas.Rectangle(TruncateToInt(x1), TruncateToInt(y1), TruncateToInt(x2), TruncateToInt(y2));
}

void TGanttCell::DrawRightBorder(const TPertDrawMode& drawMode) const
{
    if (Alignment == -1 || std::fabs(Width) < 1e-9 || !drawMode.Canvas) return;
    SetupPen(drawMode);
    // Set after SetupPen, which would bring back the cell's own line style.
    drawMode.Canvas->Pen.Style = psSolid;
    double x1 = Position.x + Width, y1 = Position.y, x2 = Position.x + Width, y2 = Position.y + Height;
    drawMode.ScalePoint(x1, y1);
    drawMode.ScalePoint(x2, y2);
    drawMode.Canvas->MoveTo(TruncateToInt(x1), TruncateToInt(y1));
    drawMode.Canvas->LineTo(TruncateToInt(x2), TruncateToInt(y2));
}

// Has no alignment test, unlike the right border: a cell of alignment -1 still shows this line.
void TGanttCell::DrawTopBorder(const TPertDrawMode& drawMode) const
{
    if (std::fabs(Width) < 1e-9 || !drawMode.Canvas) return;
    SetupPen(drawMode);
    // Overrides the scaled width from SetupPen, so it has to come after it.
    if (LineStyle != psSolid) drawMode.Canvas->Pen.Width = 1;
    double x1 = Position.x, y1 = Position.y, x2 = Position.x + Width, y2 = Position.y;
    drawMode.ScalePoint(x1, y1);
    drawMode.ScalePoint(x2, y2);
    drawMode.Canvas->MoveTo(TruncateToInt(x1), TruncateToInt(y1));
    drawMode.Canvas->LineTo(TruncateToInt(x2), TruncateToInt(y2));
}

void TGanttCell::SetupPen(const TPertDrawMode& drawMode) const
{
    // For drag feedback the pen stays as the caller prepared it.
    if (drawMode.OutputKind == kOutputDragFeedback || !drawMode.Canvas) return;
    TPen& pen = drawMode.Canvas->Pen;
    pen.Style = static_cast<TPenStyle>(LineStyle);
    // Truncation can reach 0: line width 1 at scale 0.75 does. The vertical scale serves vertical
    // lines as well.
    pen.Width = TruncateToInt(drawMode.GetScaleY() * LineWidth);
    pen.Color = LineColor;
    pen.Mode = pmCopy;
}

bool TGanttCell::ContainsPoint(const TPosition2D& p) const
{
    // Neighbouring cells share their common edge: with cells from 0 to 50 and 50 to 90, x = 50
    // lies in both, so a search's order decides which is found.
    return Position.x <= p.x && p.x <= Position.x + Width && Position.y <= p.y && p.y <= Position.y + Height;
}
