// The body of the Gantt table as drawn: the cells of all rows after merging,
// run by run of one group and within a run column by column.
//
// A body cell is one row's own cell standing for the rows merged into it: it
// keeps that cell's position, width, prefix, text, font, colours and borders,
// and only its height grows to the summed heights of the rows it covers. So
// the body keeps no cell of its own, only where each one is (row, column) and
// how tall it is drawn; a body cell is made as a value when read. Copying every
// cell of a hundred thousand rows into a list of their own after each rebuild
// cost more than filling the rows.
//
// The body belongs to the rows it was collected from: once the row list is
// cleared or grows, it holds no cells until it is collected again.
#pragma once

#include "gantt/gantt_cell.h"
#include "styles/show_data.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

class TListGanttEdgeRow;

class TGanttMergedCells {
public:
    explicit TGanttMergedCells(const TListGanttEdgeRow& rows) : rows_(&rows) {}
    TGanttMergedCells(const TGanttMergedCells&) = delete;
    TGanttMergedCells& operator=(const TGanttMergedCells&) = delete;

    // The body of rows first to last (see MergeGanttGroupCells) in place of
    // the one held.
    void Collect(const std::vector<TGanttShowData>& columns, int first, int last);
    void clear() { cells_.clear(); }
    // The same body collected while the rows are added (a rebuild): each run
    // of one group is collected as soon as a row of another group follows it,
    // its rows still in the caches. Start before the first row is added; call
    // CollectAdded after adding rows (with last true after the last of them).
    // Rows added must not change before the end. The body is whole only after
    // the last call.
    void StartCollect(std::size_t expectedCells);
    void CollectAdded(const std::vector<TGanttShowData>& columns, bool last);

    std::size_t size() const { return IsCurrent() ? cells_.size() : 0; }
    bool empty() const { return size() == 0; }
    // Cell k as drawn: the row's cell, as tall as the rows it covers.
    TGanttCell operator[](std::size_t k) const;
    TGanttCell front() const { return (*this)[0]; }
    TGanttCell back() const { return (*this)[size() - 1]; }
    // The row's own cell that body cell k stands for, and the height it is drawn.
    const TGanttCell& RowCell(std::size_t k) const { return *cells_[k].cell; }
    double Height(std::size_t k) const { return cells_[k].height; }
    // The top-left corner of the row's cell that body cell k stands for: as
    // it was when collected while no row of the list has changed its place
    // since (TListGanttEdgeRow::GetRowChangeCount), read from the cell
    // otherwise. Indexing the body after a rebuild so reads no cell again.
    double Top(std::size_t k) const { return IsPlaceKept() ? cells_[k].top : cells_[k].cell->Position.y; }
    double Left(std::size_t k) const { return IsPlaceKept() ? cells_[k].left : cells_[k].cell->Position.x; }
    // The row and the column (item index) of body cell k.
    int RowOf(std::size_t k) const { return cells_[k].row; }
    int ColumnOf(std::size_t k) const { return cells_[k].column; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TGanttCell;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TGanttCell;
        const_iterator(const TGanttMergedCells* body, std::size_t k) : body_(body), k_(k) {}
        TGanttCell operator*() const { return (*body_)[k_]; }
        const_iterator& operator++()
        {
            ++k_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return k_ == other.k_; }

    private:
        const TGanttMergedCells* body_;
        std::size_t k_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    struct Entry {
        // The row's cell: rows keep their cells in place until the list changes.
        const TGanttCell* cell = nullptr;
        int row = 0;
        int column = 0;
        double height = 0.0;
        double top = 0.0; // the cell's place when collected
        double left = 0.0;
    };
    bool IsPlaceKept() const;
    bool IsCurrent() const;
    // Appends the body cells of rows a to e, one run of a group.
    void CollectRun(const std::vector<TGanttShowData>& columns, int a, int e);

    const TListGanttEdgeRow* rows_;
    std::vector<Entry> cells_;
    std::uint64_t collectedFrom_ = 0; // the row list's change count when collected
    std::uint64_t placedFrom_ = 0;    // and its row change count
    // ---- collecting while rows are added ----
    std::vector<int> groups_; // the group number of each row added so far
    int runStart_ = 0;        // the first row of the run not yet collected
    int runScanned_ = 0;      // rows runStart_ to this one share its group
};
