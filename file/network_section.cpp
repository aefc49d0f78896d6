// The network section of the plan file: one plan whole, from its settings block
// down to its nodes, each followed by the works that leave it. It is the body of
// every plan file and, nested, the child plan inside a work's record.
//
// Links never come from the file: node identifiers and link markers are written
// as tokens (index + 1, 1 for a link that exists) and only tested against 0 on
// reading; start nodes, end nodes and next segments are rebuilt from the order
// of the records and the stored end-node numbers. A link that cannot be rebuilt,
// a count the file cannot hold and a loop in the network are damage.
#include "plan/pertgra.h"

#include "core/record_io.h"
#include "file/draw_metrics_record.h"
#include "model/child_plan.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "resources/shown_resources.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t kSectionVersion = 3;
constexpr std::int32_t kSettingsBlockVersion = 1;
constexpr std::int32_t kDrawMetricsVersion = 1;
constexpr std::int32_t kDisplacementListVersion = 0;
constexpr std::int32_t kNodesBlockVersion = 1;
// Every node record and every work record holds at least its version.
constexpr std::uint64_t kMinRecordBytes = 4;
// The file's active metrics always come back with this value, so it is also the
// value they are written with: a plan whose older layout held another value
// saves the same bytes the first time as every time after.
constexpr float kActiveReservedFloat = 16.0f;

// The first node of each node number. Numbered plans run from 1 to the node
// count, so a table by number finds a node in one step; other numberings are
// searched by halves in the numbers in order. Flat lists: a plan of 100 000
// nodes would otherwise allocate a hash entry per node.
class TFirstNodeByNumber {
public:
    explicit TFirstNodeByNumber(const std::vector<std::unique_ptr<Tvertex>>& nodes)
    {
        if (nodes.empty()) return;
        auto [least, most] = std::minmax_element(
            nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a->GetNumber() < b->GetNumber(); });
        least_ = (*least)->GetNumber();
        const std::int64_t span = static_cast<std::int64_t>((*most)->GetNumber()) - least_ + 1;
        if (span <= 2 * static_cast<std::int64_t>(nodes.size()) + 64) {
            table_.assign(static_cast<std::size_t>(span), nullptr);
            for (const auto& node : nodes) {
                Tvertex*& slot = table_[static_cast<std::size_t>(node->GetNumber() - least_)];
                if (!slot) slot = node.get();
            }
            return;
        }
        // Equal numbers keep the order of their nodes.
        sorted_.reserve(nodes.size());
        for (const auto& node : nodes) sorted_.emplace_back(node->GetNumber(), node.get());
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    // Null when no node has the number.
    Tvertex* Find(std::int32_t number) const
    {
        if (!table_.empty()) {
            const std::int64_t at = static_cast<std::int64_t>(number) - least_;
            return at >= 0 && at < static_cast<std::int64_t>(table_.size()) ? table_[static_cast<std::size_t>(at)]
                                                                            : nullptr;
        }
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), number,
                                   [](const auto& entry, std::int32_t n) { return entry.first < n; });
        return it != sorted_.end() && it->first == number ? it->second : nullptr;
    }

private:
    std::int32_t least_ = 0;
    std::vector<Tvertex*> table_;
    std::vector<std::pair<std::int32_t, Tvertex*>> sorted_;
};

} // namespace

// ---- the section ----

void Tpertgra::SaveToFile(int handle)
{
    WriteInt32(handle, kSectionVersion);
    SaveSettingsBlock(handle);
    SaveNodesAndWorks(handle);
}

bool Tpertgra::LoadFromFile(int handle)
{
    // A negative version was never written: the section is damaged.
    const std::int32_t version = ReadInt32(handle);
    if (version < 0) {
        FileMarkDamaged(handle);
        return false;
    }
    if (version < 3) return LoadFromFileV2(handle, static_cast<std::uint32_t>(version));
    LoadSettingsBlock(handle);
    if (!LoadNodesAndWorks(handle)) return false;
    return FinishLoading(handle, true);
}

bool Tpertgra::FinishLoading(int handle, bool calculate)
{
    if (FileIsDamaged(handle)) return false;
    // A network with a loop cannot be ordered or scheduled; no editing makes
    // one, so such a file is damaged.
    std::vector<Tvertex*> order = GetNodes();
    if (!order.empty() && !SortPartTopologically(order)) {
        FileMarkDamaged(handle);
        return false;
    }
    LinkChildPlans();
    CheckStructure();
    if (calculate) CalculateTimes();
    return true;
}

void Tpertgra::SaveSettingsBlock(int handle)
{
    WriteInt32(handle, kSettingsBlockVersion);
    SaveIntSettings(handle);
    SaveDoubleSettings(handle);
    SaveFlagSettings(handle);
    SaveTimeSettings(handle);
    SaveColorSettings(handle);
    SaveTextSettings(handle);
    SaveMainBlock(handle);
}

void Tpertgra::LoadSettingsBlock(int handle)
{
    if (ReadInt32(handle) == 0) return;
    LoadIntSettings(handle);
    LoadDoubleSettings(handle);
    LoadFlagSettings(handle);
    LoadTimeSettings(handle);
    LoadColorSettings(handle);
    LoadTextSettings(handle);
    LoadMainBlock(handle);
}

// ---- plan-level lists ----

void Tpertgra::SaveDrawMetrics(int handle) const
{
    WriteInt32(handle, kDrawMetricsVersion);
    TDrawMetrics active = metrics;
    active.reservedFloat = kActiveReservedFloat;
    WriteDrawMetricsImage(handle, active);
    WriteDrawMetricsImage(handle, printMetrics);
    WriteDrawMetricsImage(handle, screenMetrics);
}

void Tpertgra::LoadDrawMetrics(int handle)
{
    if (ReadInt32(handle) == 0) return;
    ReadDrawMetricsImage(handle, metrics);
    metrics.reservedFloat = kActiveReservedFloat;
    ReadDrawMetricsImage(handle, printMetrics);
    ReadDrawMetricsImage(handle, screenMetrics);
}

void Tpertgra::SaveShownResources(int handle) const { ::SaveShownResources(handle, shownResources); }

void Tpertgra::LoadShownResources(int handle) { ::LoadShownResources(handle, shownResources); }

void Tpertgra::SaveDisplacements(int handle) const
{
    WriteInt32(handle, kDisplacementListVersion);
    WriteInt32(handle, static_cast<std::int32_t>(displacements.size()));
    for (const auto& d : displacements) {
        WriteDouble(handle, d->time);
        WriteDouble(handle, d->smallestOffset);
        WriteDouble(handle, d->width);
    }
}

void Tpertgra::LoadDisplacements(int handle)
{
    if (ReadInt32(handle) != kDisplacementListVersion) return;
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), 24)) return;
    ClearDisplacements();
    displacements.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto d = std::make_unique<Tdisplace>();
        d->time = ReadDouble(handle);
        d->smallestOffset = ReadDouble(handle);
        d->width = ReadDouble(handle);
        displacements.push_back(std::move(d));
    }
}

// ---- nodes and works ----

void Tpertgra::SaveNodesAndWorks(int handle)
{
    WriteInt32(handle, kNodesBlockVersion);
    WriteInt32(handle, static_cast<std::int32_t>(nodes.size()));
    for (std::size_t i = 0; i < nodes.size(); ++i) WriteInt32(handle, static_cast<std::int32_t>(i + 1));
    for (const auto& node : nodes) {
        node->SaveToFile(handle);
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) w->SaveToFile(handle);
    }
}

bool Tpertgra::LoadNodesAndWorks(int handle)
{
    if (ReadInt32(handle) == 0) return false;
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return false;
    }
    // Each node takes its identifier and at least its record's version.
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), 4 + kMinRecordBytes)) return false;
    DestroyNodes();
    // The identifiers only told the writer's nodes apart; nothing refers to them.
    FileSeek(handle, static_cast<std::int64_t>(count) * 4, soFromCurrent);
    nodes.resize(static_cast<std::size_t>(count));
    if (!ReadNodeChains(handle, false, 0.0)) return false;
    RecountInDegrees();
    RecountOutDegrees();
    return true;
}

bool Tpertgra::ReadNodeChains(int handle, bool oldest, double programVersion)
{
    for (auto& slot : nodes) {
        slot = std::make_unique<Tvertex>();
        if (oldest) slot->LoadFromFileOld(handle);
        else slot->LoadFromFile(handle);
        if (slot->GetFirstWorkMarker() == 0) continue;
        Tedge* last = nullptr;
        do {
            if (!FitsInFile(handle, 1, kMinRecordBytes)) break;
            auto work = std::make_unique<Tedge>();
            if (oldest) work->LoadFromFileOld(handle, programVersion);
            else work->LoadFromFile(handle);
            Tedge* read = work.get();
            if (last) (void)last->SetNextWork(std::move(work));
            else (void)slot->SetFirstWork(std::move(work));
            last = read;
        } while (last->GetNextWorkMarker() != 0 && !FileIsDamaged(handle));
        if (FileIsDamaged(handle)) break;
    }
    if (FileIsDamaged(handle)) {
        std::erase(nodes, nullptr);
        return false;
    }
    return RelinkLoadedWorks(handle);
}

bool Tpertgra::RelinkLoadedWorks(int handle)
{
    // Works end at the first node of their stored end-node number.
    const TFirstNodeByNumber byNumber(nodes);
    // The later segment that ends each node's chain of leaving works, by the node's place.
    std::vector<Tedge*> lastLaterSegment(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Tvertex* node = nodes[i].get();
        node->SetListIndex(static_cast<std::int32_t>(i));
        AttachLeavingWorks(node);
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
            if (w->IsLaterSegment()) lastLaterSegment[i] = w;
    }
    for (const auto& node : nodes) {
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            Tvertex* end = byNumber.Find(w->GetEndNodeNumber());
            if (!end) {
                FileMarkDamaged(handle);
                return false;
            }
            w->SetEndNode(end);
        }
    }
    for (const auto& node : nodes) {
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            if (w->GetNextSegmentMarker() == 0) continue;
            Tedge* next = lastLaterSegment[static_cast<std::size_t>(w->GetEndNode()->GetListIndex())];
            if (!next) {
                FileMarkDamaged(handle);
                return false;
            }
            w->SetNextSegment(next);
        }
    }
    return true;
}

void Tpertgra::RecountInDegrees()
{
    for (const auto& node : nodes) node->SetInDegree(0);
    for (const auto& node : nodes)
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
            if (Tvertex* end = w->GetEndNode()) end->SetInDegree(end->GetInDegree() + 1);
}

void Tpertgra::RecountOutDegrees()
{
    for (const auto& node : nodes) {
        std::int32_t n = 0;
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) ++n;
        node->SetOutDegree(n);
    }
}

void Tpertgra::LinkChildPlans()
{
    for (const auto& node : nodes) {
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            Tpertgra* child = w->GetSubNetwork();
            if (!child) continue;
            child->SetParentLinks(this, w);
            for (const auto& childNode : child->nodes)
                for (Tedge* c = childNode->GetFirstWork(); c; c = c->GetNextWork()) c->SetParentWork(w);
        }
    }
}

// ---- the child plan inside a work's record ----

void SaveChildPlan(Tpertgra& plan, int handle) { plan.SaveToFile(handle); }

std::int32_t LoadChildPlan(Tpertgra& plan, int handle)
{
    // A child plan that cannot be read leaves the rest of its section unread,
    // so nothing after it can be trusted either.
    if (plan.LoadFromFile(handle)) return 1;
    FileMarkDamaged(handle);
    return 0;
}
