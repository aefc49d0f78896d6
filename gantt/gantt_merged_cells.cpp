#include "gantt/gantt_merged_cells.h"

#include "core/number_format.h"
#include "gantt/gantt_row_list.h"

#include <algorithm>

namespace {

// The texts of the cells, their lines joined, are equal byte for byte; made
// without joining them where both cells hold their lines.
bool SameText(const TGanttCell& a, const TGanttCell& b)
{
    if (a.Lines.empty() || b.Lines.empty()) return a.GetText() == b.GetText();
    if (a.Lines == b.Lines) return true;
    std::size_t sizeA = 0, sizeB = 0;
    for (const std::string& line : a.Lines) sizeA += line.size();
    for (const std::string& line : b.Lines) sizeB += line.size();
    if (sizeA != sizeB) return false;
    // The same length broken into other lines: byte by byte along both.
    std::size_t la = 0, lb = 0, ia = 0, ib = 0;
    for (std::size_t n = 0; n < sizeA; ++n) {
        while (ia == a.Lines[la].size()) ++la, ia = 0;
        while (ib == b.Lines[lb].size()) ++lb, ib = 0;
        if (a.Lines[la][ia++] != b.Lines[lb][ib++]) return false;
    }
    return true;
}

} // namespace

bool TGanttMergedCells::IsCurrent() const { return collectedFrom_ == rows_->GetChangeCount(); }

bool TGanttMergedCells::IsPlaceKept() const { return placedFrom_ == rows_->GetRowChangeCount(); }

void TGanttMergedCells::Collect(const std::vector<TGanttShowData>& columns, int first, int last)
{
    cells_.clear();
    collectedFrom_ = rows_->GetChangeCount();
    placedFrom_ = rows_->GetRowChangeCount();
    const TListGanttEdgeRow& rows = *rows_;
    const int count = rows.GetCount();
    if (count == 0) return;
    cells_.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(std::max(rows.GetColumnCount(), 1)));
    int a = first;
    while (a <= last) {
        int e = rows.FindGroupEnd(a);
        if (e == -1) break;
        e = std::min(e, last);
        CollectRun(columns, a, e);
        a = e + 1;
    }
}

void TGanttMergedCells::CollectRun(const std::vector<TGanttShowData>& columns, int a, int e)
{
    const TListGanttEdgeRow& rows = *rows_;
    const int count = rows.GetCount();
    // Each column of a run, as TListGanttEdgeRow::CollectColumnCells collects it.
    auto collectColumn = [&](int column, bool merge) {
        const int from = std::max(a, 0);
        const int to = std::min(e, count - 1);
        const TGanttEdgeRow* firstRow = rows.GetItem(from);
        if (!firstRow || !firstRow->GetFilledCell(column)) return;
        bool open = false;
        for (int i = from; i <= to; ++i) {
            // The text alone decides a merge: the cells are wrapped when drawn.
            const TGanttCell* cell = rows.GetItem(i)->GetFilledCell(column);
            if (!cell) continue;
            if (merge && open) {
                Entry& last = cells_.back();
                const TGanttCell& kept = *last.cell;
                // TryMergeGanttCell's test: the same x to 8 decimals and the same text.
                if (IsDoubleEqual(kept.Position.x, cell->Position.x, 8) && SameText(kept, *cell)) {
                    last.height += cell->Height;
                    continue;
                }
            }
            cells_.push_back({cell, i, column, cell->Height, cell->Position.y, cell->Position.x});
            open = true;
        }
    };
    const int n = rows.GetColumnCount();
    for (int i = 0; i < n && i < static_cast<int>(columns.size()); ++i) {
        const TGanttShowData& column = columns[static_cast<std::size_t>(i)];
        if (column.Shown) collectColumn(i, column.Merge);
    }
}

void TGanttMergedCells::StartCollect(std::size_t expectedCells)
{
    cells_.clear();
    cells_.reserve(expectedCells);
    groups_.clear();
    runStart_ = 0;
    runScanned_ = 0;
    // Not current until the last rows are collected.
    collectedFrom_ = rows_->GetChangeCount() - 1;
    placedFrom_ = rows_->GetRowChangeCount() - 1;
}

void TGanttMergedCells::CollectAdded(const std::vector<TGanttShowData>& columns, bool last)
{
    const TListGanttEdgeRow& rows = *rows_;
    const int count = rows.GetCount();
    for (int i = static_cast<int>(groups_.size()); i < count; ++i) groups_.push_back(rows.GetItem(i)->GetGroupNumber());
    // The runs that a row of another group has closed, as Collect finds them
    // (TListGanttEdgeRow::FindGroupEnd); the last one only at the end.
    while (runStart_ < count) {
        const int group = groups_[static_cast<std::size_t>(runStart_)];
        while (runScanned_ + 1 < count && groups_[static_cast<std::size_t>(runScanned_ + 1)] == group) ++runScanned_;
        if (runScanned_ + 1 >= count && !last) break; // the run may go on
        CollectRun(columns, runStart_, runScanned_);
        runStart_ = runScanned_ + 1;
        runScanned_ = runStart_;
    }
    if (last) {
        collectedFrom_ = rows.GetChangeCount();
        placedFrom_ = rows.GetRowChangeCount();
    }
}

TGanttCell TGanttMergedCells::operator[](std::size_t k) const
{
    // Read through the row, which wraps the cell's text if it still waits.
    if (const TGanttEdgeRow* row = rows_->GetItem(RowOf(k))) row->GetCell(ColumnOf(k));
    TGanttCell cell = RowCell(k);
    cell.Height = cells_[k].height;
    return cell;
}
