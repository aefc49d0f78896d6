// What lies under the mouse in the network views: nodes, the thirds of work
// lines, time-parameter labels and the notes column; the cursor for each; the
// work and the plan under a point in the Gantt chart.
#include "core/globals.h"
#include "core/text_layout.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "netview/hit_index.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/measure_only_canvas.h"
#include "platform/saturate.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kWorkRowReach = 6.0;

// Measures text through another canvas and remembers every answer by font and
// text for one search: thousands of labels show the same few dates and numbers
// in the same font. It draws nothing; a search only measures. It lives for one
// search, so nothing can make it stale; the label test of
// tests/netview/hit_test_test.cpp compares the search with labels measured anew.
class TMeasureMemoCanvas : public TMeasureOnlyCanvas {
public:
    explicit TMeasureMemoCanvas(TCanvas& measuring) : measuring_(measuring) { Font = measuring.Font; }

    TSize TextExtent(const UnicodeString& text) override
    {
        auto font = std::find_if(memo_.begin(), memo_.end(), [&](const FontMemo& m) { return m.font == Font; });
        if (font == memo_.end()) font = memo_.insert(memo_.end(), FontMemo{Font, {}});
        auto known = font->sizes.find(text);
        if (known != font->sizes.end()) return known->second;
        measuring_.Font = Font;
        const TSize size = measuring_.TextExtent(text);
        font->sizes.emplace(text, size);
        return size;
    }

private:
    struct FontMemo {
        TFont font;
        std::unordered_map<UnicodeString, TSize> sizes;
    };
    TCanvas& measuring_;
    std::vector<FontMemo> memo_;
};

} // namespace

const TPlanHitIndex& Tpertgra::GetHitIndex() const
{
    if (!hitIndex_ || hitIndex_->GetStamp() != layoutstamp::Current())
        hitIndex_ = std::make_shared<const TPlanHitIndex>(*this, hitIndex_ ? hitIndex_->WorkCount() : 0);
    return *hitIndex_;
}

std::string Tpertgra::HitKindAt(const TPosition2D& p) const
{
    if (!networkView) return "";
    if (!HitGroupColumn(p)) {
        // Nodes lie over the ends of their works and win over them.
        if (NodeAtPoint(p)) return "node";
        if (const Tedge* work = WorkAtPoint(p)) return std::string(1, work->HitPart(p, *this));
        return "";
    }
    // The column hides the nodes and works under it; a divider line that also
    // lies in a cell is what a press there grabs. The point is known to lie in
    // the column, so the cell and line searches skip asking again.
    std::string kind;
    if (groups.FindCell(p) >= 0) kind = "fenzu";
    if (groups.FindLine(p) >= 0) kind = "fenzuline";
    return kind;
}

std::string Tpertgra::UpdateCursor(const TPosition2D& p) const
{
    const std::string kind = HitKindAt(p);
    if (kind.empty()) PertCursor.SetDefaultCursor();
    else if (kind == "node") PertCursor.SetHandCursor();
    else if (kind == "f") PertCursor.SetWorkFrontCursor();
    else if (kind == "m") PertCursor.SetWorkMoveCursor();
    else if (kind == "b") PertCursor.SetWorkBackCursor();
    else if (kind == "fenzu") PertCursor.SetGroupCursor();
    else if (kind == "fenzuline") PertCursor.SetGroupLineCursor();
    // "n": a work is near but nothing of it can be grabbed; the cursor stays.
    return kind;
}

Tedge* Tpertgra::WorkAtPoint(const TPosition2D& p) const
{
    if (GetViewKind() == 0) return ganttChart ? GetGantt()->GetWorkAt(*this, p) : nullptr;
    // Most points between rows are turned away before any work is looked at.
    if (!IsNearRowLine(p.y, kWorkRowReach)) return nullptr;
    return GetHitIndex().FindWork(TruncateToInt(p.x), TruncateToInt(p.y));
}

Tedge* Tpertgra::WorkTimeDataAt(const TPosition2D& p, const TPertDrawMode& mode) const
{
    // Without shown time parameters no label answers.
    if (!networkView || !showWorkTimeData) return nullptr;
    // One measuring canvas for the whole walk (the screen's when the caller has
    // none), its answers remembered, and no label measured whose bottom lies
    // above the point: the label's box ends at its bottom.
    std::unique_ptr<TCanvas> screen;
    if (!mode.Canvas) screen = CreateScreenCanvas();
    TMeasureMemoCanvas memo(mode.Canvas ? *mode.Canvas : *screen);
    TPertDrawMode dm(mode);
    dm.Canvas = &memo;
    const std::int32_t y = TruncateToInt(p.y);
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (y <= TruncateToInt(w->GetTimeData().bottom) && w->TimeDataLabelHitTest(p.x, p.y, *this, dm) == 1)
                return w;
    return nullptr;
}

Tpertgra* Tpertgra::PlanAtPoint(const TPosition2D& p)
{
    if (GetViewKind() == 0 && ganttChart) return GetGantt()->GetRowPlanAt(this, p);
    return this;
}

bool Tpertgra::HitGroupColumn(const TPosition2D& p) const
{
    return networkView && showGrid && groups.HitColumn(p, *this);
}

int Tpertgra::GroupCellAt(const TPosition2D& p) const { return HitGroupColumn(p) ? groups.CellAt(p, *this) : -1; }

int Tpertgra::GroupLineAt(const TPosition2D& p) const { return groups.LineAt(p, *this); }
