/*
 * Keeps one chart row's cells, work and bar texts, and puts off the costly parts until something
 * reads them. Cell access goes through GetFilledCell, which finds a cell by its item's place and
 * makes the hidden cells on first demand; GetCell adds the pending text wrapping on top. The
 * setters for place, height, level and works store the value and then notify the owning list, if
 * there is one. Bar texts are joined from the cells' texts, either at once or at the first
 * GetBarText after DeferBarTexts. The drag markers are drawn from the row's position and height
 * alone.
 */
#include "gantt/gantt_row.h"

#include "core/record_io.h"
#include "gantt/gantt.h"
#include "gantt/gantt_row_list.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "platform/saturate.h"
#include "styles/pert_settings.h"

#include <utility>

namespace {

// Items of this kind get the day unit appended in BuildBarText.
constexpr int kDurationKind = 5;
// COLOR_3DDKSHADOW as a system colour.
constexpr TColor kMarkerColor = static_cast<TColor>(0xFF000015);

const std::string& DayUnit()
{
    // Converted once, at the first call, and shared by every row afterwards.
    static const std::string unit = ConvertToStdString(u"天");
    return unit;
}

} // namespace

TGanttRowItems::TGanttRowItems(std::vector<TGanttShowData> list) : items(std::move(list))
{
    cellPlaces.reserve(items.size());
    // Shown and hidden items count separately, and the sign tells them apart: shown, hidden,
    // shown, hidden gives 0, -1, 1, -2.
    for (const TGanttShowData& item : items) cellPlaces.push_back(item.Shown ? shownCount++ : -1 - hiddenCount++);
}

TGanttEdgeRow::TGanttEdgeRow(std::vector<TGanttCell> cells) : cells_(std::move(cells)) { SetDefaults(); }

// The shown cells must match the items' shown places one for one, since they are later indexed by
// place without a check. The work is still null after this, so no hidden cell can be made before
// SetWork.
TGanttEdgeRow::TGanttEdgeRow(std::vector<TGanttCell> shownCells, const TGanttRowItems& items, const TGanttCell& look,
                             const TPrjCalendar& calendar, const TGanttEdgeRow* parentRow)
    : cells_(std::move(shownCells)), items_(&items), look_(&look), calendar_(&calendar), parentRow_(parentRow)
{
    SetDefaults();
}

void TGanttEdgeRow::MakeHiddenCells() const
{
    // Without a work nothing is made and the vector stays empty, so a later call, once the work is
    // set, can still make the cells.
    if (!items_ || items_->hiddenCount == 0 || !hiddenCells_.empty() || !work_) return;
    // Room for all of them up front keeps the vector from reallocating while it is filled.
    hiddenCells_.reserve(static_cast<std::size_t>(items_->hiddenCount));
    // The cells lie side by side from the row's x, as the rebuild placed them.
    double x = position_.x;
    for (std::size_t i = 0; i < items_->items.size(); ++i) {
        const int slot = items_->cellPlaces[i];
        if (slot >= 0) {
            x += cells_[static_cast<std::size_t>(slot)].GetWidth();
            continue;
        }
        // The parent row may have to make its own hidden cells to answer, so one request can climb
        // the whole chain of parent rows.
        const TGanttCell* parentCell = parentRow_ ? parentRow_->GetFilledCell(static_cast<int>(i)) : nullptr;
        TGanttCell& cell = hiddenCells_.emplace_back(*look_);
        Tgantt::FillWorkCell(*calendar_, items_->items[i], work_, parentCell, TPosition2D(x, position_.y), height_,
                             cell, nullptr);
        x += cell.GetWidth();
    }
}

const std::vector<TGanttCell>& TGanttEdgeRow::GetCells() const
{
    if (!items_) return cells_;
    // The copy is overwritten here, so a reference from an earlier call shows the new contents and
    // pointers into it may dangle.
    allCells_.clear();
    allCells_.reserve(items_->items.size());
    for (int i = 0; i < GetCellCount(); ++i) allCells_.push_back(*GetCell(i));
    return allCells_;
}

void TGanttEdgeRow::SetDefaults()
{
    // The old work is read before it is cleared, because the list is told which work the row gave
    // up. The position is left as it was.
    const Tedge* old = work_;
    height_ = 0.0;
    work_ = nullptr;
    parentWork_ = nullptr;
    level_ = -1;
    Changed();
    if (list_) list_->WorkChanged(this, old);
}

void TGanttEdgeRow::Changed()
{
    // A row outside a list, as during construction, changes silently.
    if (list_) list_->RowChanged();
}

TGanttCell* TGanttEdgeRow::GetCell(int index) { return const_cast<TGanttCell*>(std::as_const(*this).GetCell(index)); }

const TGanttCell* TGanttEdgeRow::GetCell(int index) const
{
    const TGanttCell* filled = GetFilledCell(index);
    if (filled && filled->IsWrapPending()) {
        TGanttCell* cell = const_cast<TGanttCell*>(filled); // one of cells_, which are mutable
        cell->WrapNow(list_ ? list_->GetTextLayout() : nullptr);
    }
    return filled;
}

const TGanttCell* TGanttEdgeRow::GetFilledCell(int index) const
{
    if (index < 0 || index >= GetCellCount()) return nullptr;
    if (!items_) return &cells_[static_cast<std::size_t>(index)];
    const int slot = items_->cellPlaces[static_cast<std::size_t>(index)];
    if (slot >= 0) return &cells_[static_cast<std::size_t>(slot)];
    MakeHiddenCells();
    // Undoes the place's encoding: -1 becomes 0 and -2 becomes 1. The bound check then covers a
    // row without a work, where no hidden cells were made.
    const std::size_t hidden = static_cast<std::size_t>(-1 - slot);
    return hidden < hiddenCells_.size() ? &hiddenCells_[hidden] : nullptr;
}

void TGanttEdgeRow::SetHeight(double height)
{
    height_ = height;
    Changed();
}

void TGanttEdgeRow::SetPosition(const TPosition2D& position)
{
    position_ = position;
    Changed();
}

void TGanttEdgeRow::SetY(double y)
{
    position_.y = y;
    for (TGanttCell& cell : cells_) cell.SetY(y);
    // Only hidden cells that already exist need moving; those made later take their y from the
    // row's position.
    for (TGanttCell& cell : hiddenCells_) cell.SetY(y);
    Changed();
}

void TGanttEdgeRow::SetWork(Tedge* work)
{
    const Tedge* old = work_;
    work_ = work;
    Changed();
    if (list_) list_->WorkChanged(this, old);
}

void TGanttEdgeRow::SetParentWork(Tedge* work)
{
    parentWork_ = work;
    Changed();
}

void TGanttEdgeRow::SetLevel(int level)
{
    level_ = level;
    Changed();
}

bool TGanttEdgeRow::HitCell(int& cellIndex, const TPosition2D& p) const
{
    if (p.x < position_.x) return false;
    if (p.y < position_.y || p.y > position_.y + height_) return false;
    // Cells that exist are asked directly. Otherwise the walk below avoids making the hidden ones
    // just to test a point.
    if (!items_ || !hiddenCells_.empty()) {
        for (int i = 0; i < GetCellCount(); ++i) {
            if (GetCell(i)->ContainsPoint(p)) {
                cellIndex = i;
                break;
            }
        }
        return true;
    }
    // The cells of hidden items are not made for a hit: each has width 0 at
    // the x where the next cell starts, and the row's top and height.
    double x = position_.x;
    // Runs in item order and the first match wins. With the row at x 10 and a shown cell 40 wide,
    // a hidden item after it sits at x 50 and is hit only by a point exactly there.
    for (std::size_t i = 0; i < items_->items.size(); ++i) {
        const int slot = items_->cellPlaces[i];
        if (slot >= 0) {
            const TGanttCell& cell = cells_[static_cast<std::size_t>(slot)];
            if (cell.ContainsPoint(p)) {
                cellIndex = static_cast<int>(i);
                break;
            }
            x += cell.GetWidth();
            continue;
        }
        // Its band is the row's, checked above; edges included.
        if (x <= p.x && p.x <= x + 0.0) {
            cellIndex = static_cast<int>(i);
            break;
        }
    }
    // A point in the band but in no cell still counts as a hit, with cellIndex untouched, so
    // callers should set it beforehand.
    return true;
}

int TGanttEdgeRow::GetSegmentSign(const Tedge* work) const
{
    if (!work_ || !work_->GetNextSegment()) return 0;
    int sign = -1;
    for (const Tedge* s = work_; s; s = s->GetNextSegment(), sign = -sign)
        if (s == work) return sign;
    return 0;
}

int TGanttEdgeRow::GetGroupNumber() const
{
    if (!work_) return -1;
    // A work without data counts as group 0, so neighbouring rows of that sort compare as one
    // group when DrawRows widens its band.
    return work_->GetWorkdata() ? work_->GetWorkdata()->groupNumber : 0;
}

UnicodeString TGanttEdgeRow::BuildBarText(const std::vector<TGanttShowData>& items,
                                          const std::vector<TGanttShowData>& columns) const
{
    std::string text;
    for (const TGanttShowData& item : items) {
        const int c = IndexOfShowData(item, columns);
        if (c < 0) continue;
        // The unwrapped cell is enough, as only its text is read. An item hidden in the table can
        // still appear here, which makes the row's hidden cells.
        const TGanttCell* cell = GetFilledCell(c);
        std::string piece = cell ? cell->GetText() : std::string();
        if (item.GetKind() == kDurationKind) piece += DayUnit();
        // An empty piece adds no comma while the text is still empty: "", "B" gives "B", but "A",
        // "", "B" gives "A,,B".
        if (text.empty()) {
            text = std::move(piece);
            continue;
        }
        text += ",";
        text += piece;
    }
    return ConvertToUnicodeString(text);
}

void TGanttEdgeRow::UpdateBarTexts(const std::vector<TGanttShowData>& columns, int level, const TPertgraSet& settings)
{
    UpdateBarTexts(columns, level, settings.GanttSet);
}

void TGanttEdgeRow::UpdateBarTexts(const std::vector<TGanttShowData>& columns, int level, const TGanttSet& settings)
{
    MakeBarTexts(columns, level, settings);
}

void TGanttEdgeRow::MakeBarTexts(const std::vector<TGanttShowData>& columns, int level, const TGanttSet& settings) const
{
    // Ends any deferral, so later reads return the stored texts. The row must have a work, which
    // is dereferenced next.
    barSettings_ = nullptr;
    const TGanttgraStyle& style = work_->GetBarStyle(settings, level);
    // This order fixes the indexes GetBarText takes: 0 left, 1 above, 2 right, 3 below, 4 inside.
    const TShowDataList* lists[5] = {&style.LeftTexts, &style.AboveTexts, &style.RightTexts, &style.BelowTexts,
                                     &style.InsideTexts};
    for (std::size_t i = 0; i < barTexts_.size(); ++i) barTexts_[i] = BuildBarText(*lists[i], columns);
}

// Only the pointer is kept, so the texts follow the settings, level and work as they stand at the
// first read. Changes after that need another deferral or update.
void TGanttEdgeRow::DeferBarTexts(const TGanttSet& settings) { barSettings_ = &settings; }

UnicodeString TGanttEdgeRow::GetBarText(int index) const
{
    if (index < 0 || index >= static_cast<int>(barTexts_.size())) return {};
    // A row without items or a work stays deferred and returns whatever text is stored.
    if (barSettings_ && items_ && work_) MakeBarTexts(items_->items, level_, *barSettings_);
    return barTexts_[static_cast<std::size_t>(index)];
}

void TGanttEdgeRow::ApplyTextFont(TZkFont& font, const TPertDrawMode& drawMode) const
{
    // Every cell of a row of the rebuild has the row's look.
    if (look_) {
        look_->ApplyFont(font, drawMode);
        return;
    }
    // With no cells the font is left as the caller set it.
    if (cells_.empty()) return;
    cells_.front().ApplyFont(font, drawMode);
}

void TGanttEdgeRow::SetXorPen(const TPertDrawMode& drawMode) const
{
    if (drawMode.OutputKind != kOutputDragFeedback || !drawMode.Canvas) return;
    TCanvas& canvas = *drawMode.Canvas;
    // In XOR mode, drawing the same strokes a second time restores the pixels beneath.
    canvas.Pen.Mode = pmXor;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 3;
    canvas.Pen.Color = kMarkerColor;
    canvas.Brush.Style = bsClear;
}

void TGanttEdgeRow::DrawMarker(const TPertDrawMode& drawMode, double targetX, double centreOffset) const
{
    if (!drawMode.Canvas) return;
    TPertDrawMode feedback = drawMode;
    // Set on a copy, because SetXorPen does nothing for other output kinds and the caller's mode
    // must stay as it is.
    feedback.OutputKind = kOutputDragFeedback;
    SetXorPen(feedback);
    const double h = height_;
    // For a row at y 100 with height 20, offset -0.5 spans 90 to 110 around the top edge, and 0.5
    // spans 110 to 130 around the bottom edge at 120.
    double ax = position_.x, ay = position_.y + centreOffset * h;
    double bx = position_.x, by = ay + h;
    feedback.ScalePoint(ax, ay);
    feedback.ScalePoint(bx, by);
    feedback.LogicalToDevice(ax, ay);
    feedback.LogicalToDevice(bx, by);
    TCanvas& canvas = *feedback.Canvas;
    canvas.MoveTo(TruncateToInt(ax), TruncateToInt(ay));
    canvas.LineTo(TruncateToInt(ax), TruncateToInt(by));
    const double m = (ay + by) * 0.5;
    canvas.MoveTo(TruncateToInt(ax), TruncateToInt(m));
    // The target x is already in device units, so it skips the conversions the row's points went
    // through.
    canvas.LineTo(TruncateToInt(targetX), TruncateToInt(m));
}

void TGanttEdgeRow::DrawDragMarker(const TPertDrawMode& drawMode, double targetX) const
{
    DrawMarker(drawMode, targetX, -0.5);
}

void TGanttEdgeRow::DrawMoveFeedback(const TPertDrawMode& drawMode, double targetX) const
{
    DrawMarker(drawMode, targetX, 0.5);
}
