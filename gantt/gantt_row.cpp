#include "gantt/gantt_row.h"

#include "core/record_io.h"
#include "gantt/gantt_row_list.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "platform/saturate.h"
#include "styles/pert_settings.h"

namespace {

constexpr int kDurationKind = 5;
// COLOR_3DDKSHADOW as a system colour.
constexpr TColor kMarkerColor = static_cast<TColor>(0xFF000015);

const std::string& DayUnit()
{
    static const std::string unit = ConvertToStdString(u"天");
    return unit;
}

} // namespace

TGanttEdgeRow::TGanttEdgeRow(std::vector<TGanttCell> cells) : cells_(std::move(cells)) { SetDefaults(); }

void TGanttEdgeRow::SetDefaults()
{
    height_ = 0.0;
    work_ = nullptr;
    parentWork_ = nullptr;
    level_ = -1;
    Changed();
}

void TGanttEdgeRow::Changed()
{
    if (list_) list_->RowChanged();
}

TGanttCell* TGanttEdgeRow::GetCell(int index)
{
    if (index < 0 || index >= GetCellCount()) return nullptr;
    return &cells_[static_cast<std::size_t>(index)];
}

const TGanttCell* TGanttEdgeRow::GetCell(int index) const
{
    if (index < 0 || index >= GetCellCount()) return nullptr;
    return &cells_[static_cast<std::size_t>(index)];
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
    Changed();
}

void TGanttEdgeRow::SetWork(Tedge* work)
{
    work_ = work;
    Changed();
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
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].ContainsPoint(p)) {
            cellIndex = static_cast<int>(i);
            break;
        }
    }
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
    return work_->GetWorkdata() ? work_->GetWorkdata()->groupNumber : 0;
}

UnicodeString TGanttEdgeRow::BuildBarText(const std::vector<TGanttShowData>& items,
                                          const std::vector<TGanttShowData>& columns) const
{
    std::string text;
    for (const TGanttShowData& item : items) {
        const int c = IndexOfShowData(item, columns);
        if (c < 0) continue;
        const TGanttCell* cell = GetCell(c);
        std::string piece = cell ? cell->GetText() : std::string();
        if (item.GetKind() == kDurationKind) piece += DayUnit();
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
    const TGanttgraStyle& style = work_->GetBarStyle(settings, level);
    const TShowDataList* lists[5] = {&style.LeftTexts, &style.AboveTexts, &style.RightTexts, &style.BelowTexts,
                                     &style.InsideTexts};
    for (std::size_t i = 0; i < barTexts_.size(); ++i) barTexts_[i] = BuildBarText(*lists[i], columns);
}

UnicodeString TGanttEdgeRow::GetBarText(int index) const
{
    if (index < 0 || index >= static_cast<int>(barTexts_.size())) return {};
    return barTexts_[static_cast<std::size_t>(index)];
}

void TGanttEdgeRow::ApplyTextFont(TZkFont& font, const TPertDrawMode& drawMode) const
{
    if (cells_.empty()) return;
    cells_.front().ApplyFont(font, drawMode);
}

void TGanttEdgeRow::SetXorPen(const TPertDrawMode& drawMode) const
{
    if (drawMode.OutputKind != kOutputDragFeedback || !drawMode.Canvas) return;
    TCanvas& canvas = *drawMode.Canvas;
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
    feedback.OutputKind = kOutputDragFeedback;
    SetXorPen(feedback);
    const double h = height_;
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
