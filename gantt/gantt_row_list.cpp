#include "gantt/gantt_row_list.h"

#include "core/number_format.h"
#include "core/prefetch.h"
#include "model/edge.h"

#include <algorithm>
#include <cmath>

int TListGanttEdgeRow::GetColumnCount() const { return rows_.empty() ? 0 : rows_.front()->GetCellCount(); }

TGanttEdgeRow* TListGanttEdgeRow::GetItem(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return rows_[static_cast<std::size_t>(index)].get();
}

void TListGanttEdgeRow::Clear()
{
    // The rows become spares as they are, each still naming the list: a
    // spare is reachable from nowhere else and takes a new row's every field
    // (its list none) before it is filled, and writing to every row here
    // would read each into the caches once more.
    if (spareRows_.empty()) {
        spareRows_.swap(rows_);
    } else {
        // Spares no rebuild took since the last clearing go first, in order.
        std::erase(spareRows_, nullptr);
        passedSpares_.clear();
        nextSpare_ = 0;
    }
    for (std::unique_ptr<TGanttEdgeRow>& row : rows_) spareRows_.push_back(std::move(row));
    spareEnd_ = spareRows_.size();
    spareMisses_ = 0;
    rows_.clear();
    calendars_.clear();
    // Moved, not copied: the spare rows point at them.
    for (std::unique_ptr<TGanttRowItems>& items : itemLists_) spareItemLists_.push_back(std::move(items));
    itemLists_.clear();
    spareLooks_.push_back(std::move(looks_));
    looks_ = std::make_unique<std::deque<TGanttCell>>();
    barSettings_.clear();
    ++changes_;
    indexed_ = false;
    StartPlaces();
    lengthPlan_ = nullptr;
}

void TListGanttEdgeRow::PrefetchSpareRow(std::size_t ahead) const
{
    const std::size_t at = nextSpare_ + ahead;
    if (at < spareEnd_) PrefetchObject(spareRows_[at].get());
    // The row nearer to its turn was read ahead before: its cells now.
    const std::size_t near = nextSpare_ + ahead / 2;
    if (near < spareEnd_) {
        const std::vector<TGanttCell>& cells = spareRows_[near]->cells_;
        for (const TGanttCell& cell : cells) PrefetchBytes(&cell, 128);
    }
    // Nearer still, the cells are in: the lines they hold.
    const std::size_t nearer = nextSpare_ + ahead / 4;
    if (nearer < spareEnd_)
        for (const TGanttCell& cell : spareRows_[nearer]->cells_)
            if (!cell.Lines.empty()) PrefetchBytes(cell.Lines.data(), sizeof(std::string));
}

const TPrjCalendar& TListGanttEdgeRow::KeepCalendar(TPrjCalendar calendar)
{
    calendars_.push_back(std::make_unique<TPrjCalendar>(std::move(calendar)));
    return *calendars_.back();
}

std::unique_ptr<TGanttEdgeRow> TListGanttEdgeRow::TakeSpareRow(const Tedge* work)
{
    // A removal or a move shifts the works by a few rows at a time; looking
    // further reads more spares than a refilled row costs.
    constexpr std::size_t kLookAhead = 16;
    constexpr std::size_t kMaxMisses = 256;
    if (nextSpare_ < spareEnd_ && (spareRows_[nextSpare_]->GetWork() == work || spareMisses_ >= kMaxMisses))
        return std::move(spareRows_[nextSpare_++]);
    if (const auto it = passedSpares_.find(work); it != passedSpares_.end()) {
        const std::size_t at = it->second;
        passedSpares_.erase(it);
        if (spareRows_[at]) return std::move(spareRows_[at]);
    }
    const std::size_t reach = std::min(spareEnd_, nextSpare_ + 1 + kLookAhead);
    for (std::size_t at = nextSpare_ + 1; at < reach; ++at) {
        if (spareRows_[at]->GetWork() != work) continue;
        for (std::size_t k = nextSpare_; k < at; ++k) passedSpares_.emplace(spareRows_[k]->GetWork(), k);
        nextSpare_ = at + 1;
        return std::move(spareRows_[at]);
    }
    // No spare of its own: the last one in order, whose work (the last) is
    // the least likely to come, else one passed over.
    ++spareMisses_;
    if (nextSpare_ < spareEnd_) return std::move(spareRows_[--spareEnd_]);
    while (!passedSpares_.empty()) {
        const std::size_t at = passedSpares_.begin()->second;
        passedSpares_.erase(passedSpares_.begin());
        if (spareRows_[at]) return std::move(spareRows_[at]);
    }
    return nullptr;
}

const TGanttRowItems& TListGanttEdgeRow::KeepItems(std::vector<TGanttShowData> items)
{
    itemLists_.push_back(std::make_unique<TGanttRowItems>(std::move(items)));
    return *itemLists_.back();
}

const TGanttCell& TListGanttEdgeRow::KeepLook(const TGanttCell& look) { return looks_->emplace_back(look); }

const TGanttSet& TListGanttEdgeRow::KeepBarSettings(const TGanttSet& settings)
{
    barSettings_.push_back(std::make_unique<TGanttSet>(settings));
    return *barSettings_.back();
}

void TListGanttEdgeRow::Add(std::unique_ptr<TGanttEdgeRow> row)
{
    if (!row) return;
    row->list_ = this;
    row->index_ = GetCount();
    rows_.push_back(std::move(row));
    ++changes_;
    indexed_ = false;
    // A rebuild adds each row in its place and size: entered now, while the
    // row is still in the caches, it is not read again for the places.
    if (placed_) PlaceRow(rows_.size() - 1);
}

void TListGanttEdgeRow::BuildPlaces() const
{
    if (placed_) return;
    StartPlaces();
    bottoms_.reserve(rows_.size());
    heightsAbove_.reserve(rows_.size() + 1);
    for (std::size_t i = 0; i < rows_.size(); ++i) PlaceRow(i);
}

void TListGanttEdgeRow::StartPlaces() const
{
    bottoms_.clear();
    heightsAbove_.assign(1, 0.0);
    stacked_ = true;
    wholeHeights_ = true;
    placed_ = true;
}

void TListGanttEdgeRow::PlaceRow(std::size_t i) const
{
    const TGanttEdgeRow& row = *rows_[i];
    bottoms_.push_back(row.GetPosition().y + row.GetHeight());
    heightsAbove_.push_back(heightsAbove_[i] + row.GetHeight());
    if (!(row.GetHeight() >= 0.0)) stacked_ = false;
    if (i > 0 && !(row.GetPosition().y >= bottoms_[i - 1])) stacked_ = false;
    if (i > 0 && row.GetPosition().x != rows_[0]->GetPosition().x) stacked_ = false;
    if (row.GetHeight() != std::trunc(row.GetHeight())) wholeHeights_ = false;
}

bool TListGanttEdgeRow::SumsAreExact() const
{
    // Beyond 2^53 a sum of whole numbers may round.
    return wholeHeights_ && heightsAbove_.back() < 9007199254740992.0;
}

void TListGanttEdgeRow::WorkChanged(const TGanttEdgeRow* row, const Tedge* old)
{
    if (!indexed_) return;
    const int at = IndexOfRow(row);
    // Past a handful of rows one pass over the list costs less.
    if (at < 0 || !distinctWorks_ || changedRows_.size() >= 64) {
        indexed_ = false;
        changedRows_.clear();
        return;
    }
    changedRows_.emplace_back(at, old);
}

bool TListGanttEdgeRow::PatchIndex() const
{
    // Each row's old work and later segments leave first (every key names
    // one row only), then each row enters its work as it is now, as the
    // pass over the list enters it.
    for (const auto& [at, old] : changedRows_) {
        for (TWorkRowMap* map : {&rowOfWork_, &rowOfSegment_}) {
            const auto it = old ? map->find(old) : map->end();
            if (it == map->end()) continue;
            if (it->second != at) return false;
            map->erase(it);
        }
        const auto later = laterSegments_.find(at);
        if (later == laterSegments_.end()) continue;
        for (const Tedge* s : later->second) rowOfSegment_.erase(s);
        laterSegments_.erase(later);
    }
    for (const auto& [at, old] : changedRows_) {
        const Tedge* work = rows_[static_cast<std::size_t>(at)]->GetWork();
        if (!work) continue;
        const auto own = rowOfWork_.emplace(work, at);
        // A row that changed twice enters its work once.
        if (!own.second) {
            if (own.first->second != at) return false;
            continue;
        }
        if (rowOfSegment_.contains(work)) return false;
        for (const Tedge* s = work->GetNextSegment(); s; s = s->GetNextSegment()) {
            if (rowOfWork_.contains(s) || !rowOfSegment_.emplace(s, at).second) return false;
            laterSegments_[at].push_back(s);
        }
    }
    return true;
}

void TListGanttEdgeRow::BuildIndex() const
{
    if (indexed_ && changedRows_.empty()) return;
    const bool patched = indexed_ && PatchIndex();
    changedRows_.clear();
    indexed_ = true;
    if (patched) return;
    const std::size_t n = rows_.size();
    {
        // The old maps go before the memory they were made in.
        TWorkRowMap works(&indexMemory_), segments(&indexMemory_);
        rowOfWork_.swap(works);
        rowOfSegment_.swap(segments);
    }
    indexMemory_.release();
    laterSegments_.clear();
    rowOfWork_.reserve(n);
    distinctWorks_ = true;
    for (std::size_t i = 0; i < n; ++i) {
        const Tedge* work = rows_[i]->GetWork();
        const int index = static_cast<int>(i);
        if (!work) continue;
        // A work entered before, as a row's own or as a later segment, enters
        // none of its later segments; nor does a segment entered before
        // enter the segments after it.
        if (!rowOfWork_.emplace(work, index).second || rowOfSegment_.contains(work)) {
            distinctWorks_ = false;
            continue;
        }
        for (const Tedge* s = work->GetNextSegment(); s; s = s->GetNextSegment()) {
            if (rowOfWork_.contains(s) || !rowOfSegment_.emplace(s, index).second) {
                distinctWorks_ = false;
                break;
            }
            laterSegments_[index].push_back(s);
        }
    }
}

int TListGanttEdgeRow::IndexOfWork(const Tedge* work) const
{
    if (!work) return -1;
    BuildIndex();
    const auto it = rowOfWork_.find(work);
    return it == rowOfWork_.end() ? -1 : it->second;
}

TGanttEdgeRow* TListGanttEdgeRow::FindRowOfWork(const Tedge* work) const
{
    if (!work) return nullptr;
    BuildIndex();
    // The first of the row that shows the work and the row whose later segment it is.
    const auto own = rowOfWork_.find(work);
    const auto later = rowOfSegment_.find(work);
    int at = own == rowOfWork_.end() ? -1 : own->second;
    if (later != rowOfSegment_.end() && (at < 0 || later->second < at)) at = later->second;
    return GetItem(at);
}

int TListGanttEdgeRow::IndexOfRow(const TGanttEdgeRow* row) const
{
    // A row cleared from the list (a spare) may still name it: its index
    // must hold it too.
    if (!row || row->list_ != this || row->index_ < 0 || row->index_ >= GetCount()) return -1;
    return rows_[static_cast<std::size_t>(row->index_)].get() == row ? row->index_ : -1;
}

TGanttEdgeRow* TListGanttEdgeRow::FindParentRow(const TGanttEdgeRow* row) const
{
    if (!row || !row->GetParentWork()) return nullptr;
    const int self = IndexOfRow(row);
    const int parent = IndexOfWork(row->GetParentWork());
    // The walk from the top ends at the row itself.
    if (parent < 0 || (self >= 0 && parent >= self)) return nullptr;
    return GetItem(parent);
}

void TListGanttEdgeRow::GetParentRows(const std::vector<TGanttEdgeRow*>& rows, std::vector<TGanttEdgeRow*>& out) const
{
    for (const TGanttEdgeRow* row : rows) {
        TGanttEdgeRow* parent = FindParentRow(row);
        if (std::find(out.begin(), out.end(), parent) == out.end()) out.push_back(parent);
    }
}

int TListGanttEdgeRow::SubtreeEnd(int a) const
{
    const int level = GetItem(a)->GetLevel();
    int k = a + 1;
    while (k < GetCount() && GetItem(k)->GetLevel() > level) ++k;
    return k;
}

bool TListGanttEdgeRow::IsInSubtree(int a, int b) const
{
    if (b <= a || !GetItem(a)) return false;
    return b < SubtreeEnd(a);
}

void TListGanttEdgeRow::GetTopRows(const std::vector<int>& indices, std::vector<TGanttEdgeRow*>& out) const
{
    const std::size_t n = indices.size();
    std::size_t j = 0;
    while (j < n) {
        out.push_back(GetItem(indices[j]));
        if (j == n - 1) break;
        // The sub-tree's end is found once for the row taken.
        const int end = SubtreeEnd(indices[j]);
        std::size_t k = j;
        while (k + 1 < n && indices[k + 1] > indices[j] && indices[k + 1] < end) ++k;
        j = k + 1;
    }
}

int TListGanttEdgeRow::FindGroupEnd(int s) const
{
    const TGanttEdgeRow* row = GetItem(s);
    if (!row) return -1;
    const int group = row->GetGroupNumber();
    int e = s;
    while (e + 1 < GetCount() && GetItem(e + 1)->GetGroupNumber() == group) ++e;
    return e;
}

void TListGanttEdgeRow::CollectColumnCells(int first, int last, int column, bool merge,
                                           std::vector<TGanttCell>& out) const
{
    TGanttCellSink sink(out, out.size());
    CollectColumnCells(first, last, column, merge, sink);
}

void TListGanttEdgeRow::CollectColumnCells(int first, int last, int column, bool merge, TGanttCellSink& out) const
{
    if (rows_.empty()) return;
    first = std::max(first, 0);
    last = std::min(last, GetCount() - 1);
    const TGanttEdgeRow* firstRow = GetItem(first);
    if (!firstRow || !firstRow->GetCell(column)) return;
    if (!merge) {
        for (int i = first; i <= last; ++i)
            if (const TGanttCell* cell = GetItem(i)->GetCell(column)) out.Append(*cell);
        return;
    }
    // Merging in place of copying every cell first: the same cells as
    // MergeGanttCells over the copies.
    bool open = false;
    for (int i = first; i <= last; ++i) {
        const TGanttCell* cell = GetItem(i)->GetCell(column);
        if (!cell) continue;
        if (open && TryMergeGanttCell(&out.Back(), cell)) continue;
        out.Append(*cell);
        open = true;
    }
}

int TListGanttEdgeRow::FindRowAtY(double y) const
{
    BuildPlaces();
    if (stacked_) {
        const auto it = std::lower_bound(bottoms_.begin(), bottoms_.end(), y);
        if (it == bottoms_.end()) return -1;
        const int i = static_cast<int>(it - bottoms_.begin());
        return GetItem(i)->GetPosition().y <= y ? i : -1;
    }
    for (int i = 0; i < GetCount(); ++i) {
        const TGanttEdgeRow& row = *GetItem(i);
        if (row.GetPosition().y <= y && y <= row.GetPosition().y + row.GetHeight()) return i;
    }
    return -1;
}

double TListGanttEdgeRow::GetHeightAbove(int index) const
{
    BuildPlaces();
    index = std::clamp(index, 0, GetCount());
    return heightsAbove_[static_cast<std::size_t>(index)];
}

double TListGanttEdgeRow::GetRowsHeight(int first, int last) const
{
    first = std::max(first, 0);
    last = std::min(last, GetCount() - 1);
    if (last < first) return 0.0;
    BuildPlaces();
    // From the top the running height is this very sum; from further down
    // a difference of running heights is the same sum only when no addition
    // rounded.
    if (first == 0 || SumsAreExact())
        return heightsAbove_[static_cast<std::size_t>(last) + 1] - heightsAbove_[static_cast<std::size_t>(first)];
    double total = 0.0;
    for (int i = first; i <= last; ++i) total += rows_[static_cast<std::size_t>(i)]->GetHeight();
    return total;
}

std::vector<TGanttCell> MergeGanttCells(const std::vector<TGanttCell>& cells)
{
    std::vector<TGanttCell> result;
    if (cells.empty()) return result;
    TGanttCell current = cells.front();
    for (std::size_t i = 1; i < cells.size(); ++i) {
        if (TryMergeGanttCell(&current, &cells[i])) continue;
        result.push_back(std::move(current));
        current = cells[i];
    }
    result.push_back(std::move(current));
    return result;
}

bool TryMergeGanttCell(TGanttCell* a, const TGanttCell* b)
{
    if (!a || !b) return false;
    if (!IsDoubleEqual(a->Position.x, b->Position.x, 8)) return false;
    if (a->GetText() != b->GetText()) return false;
    a->Height += b->Height;
    return true;
}
