// The pass that draws every work and then every node of a network view, and
// what it works out once for all of them (see network_paint_pass.h).
#include "netview/network_paint_pass.h"

#include "core/number_format.h"
#include "core/prefetch.h"
#include "core/record_io.h"
#include "core/screen_measure.h"
#include "core/text_layout.h"
#include "gantt/work_prefetch.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

// ---- rows ----

TRowOccupancy::TRowOccupancy(const Tpertgra& plan)
{
    for (const Tvertex* v : plan.GetNodes()) {
        if (v->IsDrawn()) rows_[v->GetRow()].nodeX.push_back(v->GetPosition().x);
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            const TPoint* p = w->GetDrawnPoints();
            rows_[static_cast<int>(w->GetRow())].spans.push_back(Span{p[0].x, p[3].x, w});
        }
    }
    for (auto& [row, r] : rows_) {
        std::sort(r.nodeX.begin(), r.nodeX.end());
        std::stable_sort(r.spans.begin(), r.spans.end(),
                         [](const Span& a, const Span& b) { return a.start < b.start; });
        r.widest.resize(r.spans.size());
        for (std::size_t i = 0; i < r.spans.size(); ++i)
            r.widest[i] = i > 0 && r.spans[r.widest[i - 1]].end >= r.spans[i].end ? r.widest[i - 1] : i;
    }
}

bool TRowOccupancy::IsTaken(int x, int row, const Tedge* ignore) const
{
    const auto found = rows_.find(row);
    if (found == rows_.end()) return false;
    const Row& r = found->second;
    // Nodes: the same x to eight decimals.
    const double fx = x;
    auto n = std::lower_bound(r.nodeX.begin(), r.nodeX.end(), fx - 1e-8);
    for (; n != r.nodeX.end() && *n < fx + 1e-8; ++n)
        if (IsSameValue(*n, fx, 8)) return true;
    // Works: among those starting left of x, the one reaching furthest right.
    const auto firstNotLeft =
        std::lower_bound(r.spans.begin(), r.spans.end(), x, [](const Span& s, int v) { return s.start < v; });
    const std::size_t count = static_cast<std::size_t>(firstNotLeft - r.spans.begin());
    if (count == 0) return false;
    const Span& widest = r.spans[r.widest[count - 1]];
    if (widest.end <= x) return false;
    if (widest.work != ignore) return true;
    for (std::size_t i = 0; i < count; ++i)
        if (r.spans[i].work != ignore && r.spans[i].end > x) return true;
    return false;
}

// ---- the pass ----

namespace {

// Bytes of a GBK text: never fewer than its characters, so a safe line count.
double CharacterBound(const std::string& text) { return static_cast<double>(text.size()); }

} // namespace

TNetworkPaintPass::TNetworkPaintPass(const Tpertgra& plan, const TPertDrawMode& mode)
    : plan_(plan), mode_(mode), restDayBoxes_(plan.GetRestDayBoxes()),
      background_(plan.GetBackgroundColor(mode.OutputKind)),
      notesShapes_(mode.Canvas && mode.Canvas->RepaintsShapesOver())
{
    if (!mode.Canvas || !mode.Canvas->GetVisibleBounds(visible_)) return;
    culled_ = true;
    const TDrawMetrics m = plan.GetDrawMetrics();
    const double xs = mode.ScaleX;
    const double ys = mode.ScaleY;
    const double scale = std::max({1.0, std::fabs(xs), std::fabs(ys)});
    // One character of the name font, measured where it is drawn and where it
    // is wrapped, taken at its largest.
    auto measure = [](TCanvas& canvas, const TFont& font) {
        canvas.Font = font;
        const TSize s = canvas.TextExtent(u"\u5de5W");
        return static_cast<double>(std::max(s.cx, s.cy));
    };
    const TFont saved = mode.Canvas->Font;
    const TScreenMeasure screen;
    const TFont& nameFont = plan.workFont->GetFont();
    textUnit_ = std::max(measure(*mode.Canvas, nameFont), measure(*screen, nameFont)) * scale + 2.0;
    const TFont& nodeFont = plan.nodeFont->GetFont();
    const double digit = std::max(measure(*mode.Canvas, nodeFont), measure(*screen, nodeFont)) * scale + 2.0;
    mode.Canvas->Font = saved;
    const double widths = std::max({m.criticalLineWidth, m.workLineWidth, m.floatLineWidth, m.dummyLineWidth * 2,
                                    m.milestoneLineWidth, plan.auxiliaryLineWidth, plan.suspendedLineWidth, 1}) *
                          scale;
    const double reach = std::fabs(m.nodeHalfWidth) + std::fabs(m.nodeHalfHeight) + std::fabs(m.arrowLength) +
                         std::fabs(m.workDrawValue) + std::fabs(m.nodeGap) + std::fabs(m.workNodeOffset) * 4;
    markReach_ = reach * scale + 2 * widths + 16.0;
    const double lineWidth =
        std::max({std::fabs(m.criticalLineWidth), std::fabs(m.workLineWidth), std::fabs(m.milestoneLineWidth),
                  std::fabs(plan.auxiliaryLineWidth), std::fabs(plan.suspendedLineWidth)});
    labelReach_ = lineWidth * scale + textUnit_ + 2.0;
    rowHeight_ = plan.GetRowHeight();
    chartTop_ = plan.GetChartTop();
    nodeHalfWidth_ = m.nodeHalfWidth;
    nodeReach_ = (std::fabs(m.nodeHalfWidth) + std::fabs(m.nodeHalfHeight)) * scale + 2 * widths + 12 * digit + 16.0;
    if (plan.showWorkTimeData) {
        // Three columns of captions of at most 24 characters, and two lines.
        timeLabelWidth_ = 3 * 24 * textUnit_ + 8 * scale;
        timeLabelHeight_ = 3 * textUnit_ + 4 * scale;
    }
}

namespace {

// The listed works' storage, kept on each thread from one pass to the next: a
// repaint of a large plan lists tens of thousands of works, and storage fresh
// from the system costs more than listing them.
std::vector<TNetworkPaintPass::TListedWork>& KeptListing()
{
    thread_local std::vector<TNetworkPaintPass::TListedWork> kept;
    return kept;
}

} // namespace

TNetworkPaintPass::~TNetworkPaintPass()
{
    // A pass inside another one finds the storage taken and keeps its own.
    if (KeptListing().capacity() < works_.capacity()) {
        works_.clear();
        KeptListing().swap(works_);
    }
}

bool TNetworkPaintPass::IsRowPointTaken(int x, int row, const Tedge* ignore) const
{
    if (!rows_) rows_ = std::make_unique<TRowOccupancy>(plan_);
    return rows_->IsTaken(x, row, ignore);
}

namespace {

// How many works ahead the listing reads, each work's listing being short.
constexpr std::size_t ListAhead = 4;

std::size_t ShapeHash(const TShapeKey& shape)
{
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (const int v : shape.values) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

int TNetworkPaintPass::NoteShape(const TShapeKey& shape)
{
    if (2 * (shapes_.size() + 1) > shapeIndex_.size()) {
        // Grown to keep at least half the index free, and filled anew.
        shapeIndex_.assign(std::max<std::size_t>(64, 4 * shapeIndex_.size()), 0);
        const std::size_t mask = shapeIndex_.size() - 1;
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            std::size_t slot = ShapeHash(shapes_[i]) & mask;
            while (shapeIndex_[slot] != 0) slot = (slot + 1) & mask;
            shapeIndex_[slot] = static_cast<int>(i + 1);
        }
    }
    const std::size_t mask = shapeIndex_.size() - 1;
    std::size_t slot = ShapeHash(shape) & mask;
    while (shapeIndex_[slot] != 0 && !(shapes_[static_cast<std::size_t>(shapeIndex_[slot] - 1)] == shape))
        slot = (slot + 1) & mask;
    if (shapeIndex_[slot] == 0) {
        shapes_.push_back(shape);
        shapeIndex_[slot] = static_cast<int>(shapes_.size());
    }
    noted_.push_back(shapeIndex_[slot] - 1);
    return static_cast<int>(noted_.size() - 1);
}

bool TNetworkPaintPass::BoxMayShow(TPoint a, TPoint b, int reach) const
{
    if (!culled_) return true;
    const double r = markReach_ + reach;
    return std::max(a.x, b.x) + r >= visible_.Left && std::min(a.x, b.x) - r <= visible_.Right &&
           std::max(a.y, b.y) + r >= visible_.Top && std::min(a.y, b.y) - r <= visible_.Bottom;
}

void TNetworkPaintPass::NoteNode(const Tvertex& node, const TShapeKey& ellipse)
{
    nodes_.push_back({&node, NoteShape(ellipse)});
}

void TNetworkPaintPass::ListShapes(const std::vector<Tedge*>& works, const std::vector<const Tvertex*>& nodes)
{
    if (!notesShapes_) return;
    works_.swap(KeptListing());
    works_.clear();
    works_.reserve(works.size());
    nodes_.reserve(nodes.size());
    noted_.reserve(3 * works.size() + nodes.size());
    shapes_.reserve(noted_.capacity());
    for (std::size_t i = 0; i < works.size(); ++i) {
        // The works lie apart in memory, their data and nodes too: read ahead.
        PrefetchWorkAhead(works, i, ListAhead);
        if (i + ListAhead < works.size()) {
            PrefetchObject(works[i + ListAhead]->GetStartNode());
            PrefetchObject(works[i + ListAhead]->GetEndNode());
        }
        const Tedge* w = works[i];
        TListedWork& listed = works_.emplace_back();
        if (!w->GetShapes(mode_, plan_, listed.shapes)) {
            works_.pop_back();
            continue;
        }
        listed.work = w;
        const TWorkShapes& s = listed.shapes;
        // A wave stays within its pen's width of its ends' rows.
        const int waveReach = 4 * std::max(1, s.wavePen.Width);
        for (int k = 0; k < s.waves; ++k) {
            const TPoint from = s.waveEnds[2 * k];
            const TPoint to = s.waveEnds[2 * k + 1];
            if (BoxMayShow(from, to, waveReach))
                listed.notes[k] = NoteShape({{TShapeKey::Wave, from.x, from.y, to.x, to.y, s.wavePen.Width}});
        }
        // Drawn with a pen one pixel wide and filled.
        const TPoint* h = s.head;
        if (s.hasHead && BoxMayShow(h[0], h[1], 2) && BoxMayShow(h[0], h[2], 2))
            listed.notes[2] = NoteShape({{TShapeKey::ArrowHead, h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y}});
    }
    for (const Tvertex* v : nodes) v->NoteShapes(mode_, plan_, *this);
    // From the last noted shape back: one is painted over when the same
    // shape was met already.
    paintedOver_.assign(noted_.size(), 0);
    std::vector<char> met(shapes_.size(), 0);
    for (std::size_t i = noted_.size(); i-- > 0;) {
        char& m = met[static_cast<std::size_t>(noted_[i])];
        paintedOver_[i] = m;
        m = 1;
    }
    FindPeriodsPaintedOver();
}

void TNetworkPaintPass::FindPeriodsPaintedOver()
{
    // By row, pen width and phase: the runs of period places (starts by the
    // period) that waves drawn later paint, as first -> last.
    struct TKey {
        int row, width;
        long long phase;
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TKey& k) const
        {
            return std::hash<long long>()((static_cast<long long>(k.row) * 131 + k.width) * 1000003 + k.phase);
        }
    };
    std::unordered_map<TKey, std::map<long long, long long>, THash> painted;
    for (std::size_t i = works_.size(); i-- > 0;) {
        TListedWork& listed = works_[i];
        for (int k = listed.shapes.waves; k-- > 0;) {
            if (LeavesOut(listed.notes[k])) continue;
            const TPoint from = listed.shapes.waveEnds[2 * k];
            const TPoint to = listed.shapes.waveEnds[2 * k + 1];
            if (from.x >= to.x) continue;
            const int width = std::max(1, listed.shapes.wavePen.Width);
            const TWavePeriods periods = WholeWavePeriods(from.x, to.x, width);
            if (periods.count == 0) continue;
            const long long period = 12LL * width;
            const long long phase = ((periods.first % period) + period) % period;
            const long long first = (periods.first - phase) / period, last = first + periods.count - 1;
            std::map<long long, long long>& runs = painted[{from.y, width, phase}];
            // The run painted later that covers most of this wave's periods.
            auto at = runs.upper_bound(first);
            if (at != runs.begin()) --at;
            long long bestFirst = 1, bestLast = 0;
            for (; at != runs.end() && at->first <= last; ++at) {
                const long long a = std::max(first, at->first), b = std::min(last, at->second);
                if (b - a > bestLast - bestFirst) {
                    bestFirst = a;
                    bestLast = b;
                }
            }
            if (bestFirst <= bestLast)
                listed.over[k] = {bestFirst * period + phase, bestLast * period + phase};
            // This wave's periods join the runs, merged with those they touch.
            long long mergedFirst = first, mergedLast = last;
            at = runs.upper_bound(first);
            if (at != runs.begin() && std::prev(at)->second + 1 >= first) --at;
            while (at != runs.end() && at->first <= last + 1) {
                mergedFirst = std::min(mergedFirst, at->first);
                mergedLast = std::max(mergedLast, at->second);
                at = runs.erase(at);
            }
            runs.emplace(mergedFirst, mergedLast);
        }
    }
}

const TNetworkPaintPass::TListedWork* TNetworkPaintPass::Listed(const Tedge& work) const
{
    // The cursor stays on a work while its parts ask and moves on to the next.
    if (workCursor_ < works_.size() && works_[workCursor_].work != &work) ++workCursor_;
    if (workCursor_ < works_.size() && works_[workCursor_].work == &work) return &works_[workCursor_];
    return nullptr;
}

bool TNetworkPaintPass::LeavesOut(const Tvertex& node) const
{
    if (nodeCursor_ >= nodes_.size() || nodes_[nodeCursor_].node != &node) return false;
    return LeavesOut(nodes_[nodeCursor_++].note);
}

bool TNetworkPaintPass::MayShow(const Tedge& work) const
{
    if (!culled_) return true;
    const Tworkdata* data = work.GetWorkdata();
    // A font of its own may be of any size: such a work is always drawn.
    if (data->customFont) return true;
    const double xs = mode_.ScaleX;
    const TPoint* p = work.GetDrawnPoints();
    double left = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    double right = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    double top = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    double bottom = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    for (const TPosition2D& q : {work.GetLineStart(), work.GetLineEnd()}) {
        left = std::min(left, q.x * xs);
        right = std::max(right, q.x * xs);
        top = std::min(top, q.y * mode_.ScaleY);
        bottom = std::max(bottom, q.y * mode_.ScaleY);
    }
    // Labels of a split work run on to the end node of its last segment.
    for (const Tedge* s = work.GetNextSegment(); s; s = s->GetNextSegment())
        right = std::max(right, s->GetEndNode()->GetPosition().x * xs);
    const double chars = CharacterBound(data->name);
    const double custom =
        data->customLineWidth ? std::fabs(static_cast<double>(data->lineWidth)) * std::max(1.0, xs) : 0;
    double across = markReach_ + custom + chars * textUnit_;
    double above = markReach_ + custom + chars * (textUnit_ + std::max(1.0, xs) + 1.0) + textUnit_;
    double below = markReach_ + custom + 2 * textUnit_;
    if (timeLabelWidth_ > 0) {
        const double dx = work.GetLabelOffsetX() * xs;
        const double dy = work.GetLabelOffsetY() * xs;
        across += timeLabelWidth_ + std::fabs(dx);
        above += timeLabelHeight_ + std::max(0.0, -dy);
        below += std::max(0.0, dy);
    }
    auto reaches = [&](double sideways, double up) {
        return right + sideways >= visible_.Left && left - sideways <= visible_.Right &&
               bottom + below >= visible_.Top && top - up <= visible_.Bottom;
    };
    if (reaches(across, above)) return true;
    // A milestone's framed name reaches further. Its kind is a comparison of
    // texts, asked only of the works that the further reach could show.
    const double sideways = across + chars * textUnit_ + std::max(0.0, data->milestoneWidth * xs);
    return reaches(sideways, above + chars * textUnit_) && work.IsMilestone();
}

bool TNetworkPaintPass::MayShowLabel(const Tedge& work, double left, double right, double bottom, std::size_t bytes,
                                     std::size_t lines) const
{
    if (!culled_ || work.GetWorkdata()->customFont) return true;
    // A line may stand out of its band on either side by its whole width, and
    // a band narrower than a character is widened to one.
    const double across = (static_cast<double>(bytes) + 1) * textUnit_;
    const double line = textUnit_ + std::max(1.0, std::fabs(mode_.ScaleY)) + 1.0;
    const double up = static_cast<double>(lines) * line + textUnit_;
    return std::max(left, right) + across >= visible_.Left && std::min(left, right) - across <= visible_.Right &&
           bottom + textUnit_ >= visible_.Top && bottom - up <= visible_.Bottom;
}

bool TNetworkPaintPass::MayShowLabels(const Tedge& work) const
{
    const Tworkdata* data = work.GetWorkdata();
    if (!culled_ || data->customFont || data->customLineWidth) return true;
    // The name's bottom lies the line's width above the row, the duration's
    // that and one text height (at most textUnit_ drawn) below it.
    const double row = (rowHeight_ * work.GetRow() + chartTop_) * mode_.ScaleY;
    const double lines = std::max(1.0, CharacterBound(data->name));
    const double line = textUnit_ + std::max(1.0, std::fabs(mode_.ScaleY)) + 1.0;
    const double up = lines * line + textUnit_;
    if (row + labelReach_ + textUnit_ < visible_.Top || row - labelReach_ - up > visible_.Bottom) return false;
    // Across, as Tedge::GetLabelExtent places the band of a work of one
    // segment and Tedge::DrawLabelText aligns the lines in it (device units);
    // a line stands out of its place by at most its whole width, of at most
    // textUnit_ a byte (a duration has fewer than kDurationBytes).
    if (work.GetNextSegment() || work.IsLaterSegment()) return true;
    constexpr double kDurationBytes = 16;
    const double across = (std::max(CharacterBound(data->name), kDurationBytes) + 1) * textUnit_;
    const double xs = mode_.ScaleX;
    const double nodeL = work.GetStartNodePosX() + nodeHalfWidth_;
    const double nodeR = work.GetEndNodePosX() - nodeHalfWidth_;
    const double lineL = std::max(work.GetLineStart().x, nodeL);
    const double lineR = std::min(work.GetLineEnd().x, nodeR);
    auto shows = [&](double a, double b) {
        return std::max(a, b) + across >= visible_.Left && std::min(a, b) - across <= visible_.Right;
    };
    const int position = work.GetNamePosition();
    if (position != 0 && position != 1 && position != 4)
        return shows(std::min({nodeL, nodeR, lineL, lineR}) * xs, std::max({nodeL, nodeR, lineL, lineR}) * xs);
    // Centred: about the middle of the line's or the nodes' span, or, for a
    // name's own place, within half the name's width of a node.
    if (shows((lineL + lineR) / 2 * xs, (lineL + lineR) / 2 * xs) ||
        shows((nodeL + nodeR) / 2 * xs, (nodeL + nodeR) / 2 * xs))
        return true;
    if (position != 0) return false;
    const double half = CharacterBound(data->name) * textUnit_ / 2;
    return shows(nodeL * xs, nodeL * xs + half) || shows(nodeR * xs - half, nodeR * xs);
}

bool TNetworkPaintPass::MayShowBetween(const Tedge& work, double top, double bottom) const
{
    // A line width of its own may be of any size.
    if (!culled_ || work.GetWorkdata()->customLineWidth) return true;
    return bottom + markReach_ >= visible_.Top && top - markReach_ <= visible_.Bottom;
}

bool TNetworkPaintPass::MayShow(const Tvertex& node) const
{
    if (!culled_) return true;
    const TPosition2D p = node.GetPosition();
    const double x = p.x * mode_.ScaleX;
    const double y = p.y * mode_.ScaleY;
    return x + nodeReach_ >= visible_.Left && x - nodeReach_ <= visible_.Right && y + nodeReach_ >= visible_.Top &&
           y - nodeReach_ <= visible_.Bottom;
}

// ---- works and nodes ----

void Tpertgra::DrawWorksAndNodes(TPertDrawMode& mode)
{
    if (nodes.empty() || !mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    TNetworkPaintPass pass(*this, mode);
    // One walk over the plan finds the works that can show; critical works but
    // auxiliary ones are drawn second, so that they lie on top. A work's
    // drawing moves nothing of another work, so what shows is known up front.
    std::vector<Tedge*> shown;
    std::vector<Tedge*> onTop;
    // The nodes, the works leaving them and the works' data lie apart in
    // memory: each is read ahead once the object it is reached through has
    // arrived.
    constexpr std::size_t NodesAhead = 8, WorksAhead = 4, DataAhead = 2;
    const std::size_t nodeCount = nodes.size();
    for (std::size_t i = 0; i < nodeCount; ++i) {
        if (i + NodesAhead < nodeCount) PrefetchObject(nodes[i + NodesAhead].get());
        if (i + WorksAhead < nodeCount) PrefetchObject(nodes[i + WorksAhead]->GetFirstWork());
        if (i + DataAhead < nodeCount)
            if (const Tedge* first = nodes[i + DataAhead]->GetFirstWork()) {
                Prefetch(first->GetWorkdata());
                PrefetchObject(first->GetNextWork());
            }
        for (Tedge* w = nodes[i]->GetFirstWork(); w; w = w->GetNextWork()) {
            if (!pass.MayShow(*w)) continue;
            (w->IsCritical() && !w->IsAuxiliary() ? onTop : shown).push_back(w);
        }
    }
    shown.insert(shown.end(), onTop.begin(), onTop.end());
    std::vector<const Tvertex*> shownNodes;
    for (const auto& v : nodes)
        if (pass.MayShow(*v)) shownNodes.push_back(v.get());
    pass.ListShapes(shown, shownNodes);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A work's drawing first waits for its data and its nodes: read ahead
        // the next one's.
        PrefetchWorkAhead(shown, i, 1);
        if (i + 1 < shown.size()) {
            PrefetchObject(shown[i + 1]->GetStartNode());
            PrefetchObject(shown[i + 1]->GetEndNode());
        }
        canvas.Brush.Style = bsClear;
        shown[i]->Draw(*this, mode, &pass);
    }
    for (const Tvertex* v : shownNodes) {
        canvas.Brush.Style = bsClear;
        v->Draw(mode, *this, &pass);
    }
}
