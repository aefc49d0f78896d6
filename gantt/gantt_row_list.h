// The rows of the Gantt chart in display order, top to bottom: each work of the
// plan in work order and, after an expanded work, the rows of its child plan one
// outline level deeper. The list owns its rows. It answers the outline questions
// of the editing commands, finds runs of rows of one group and collects a
// column's cells over a run, merging equal neighbours into one taller cell.
//
// Indexes kept beside the rows, so that a look-up takes no walk over the list:
// the running bottoms and heights of the rows (the row at a y by bisection, the
// height of a range by a subtraction), the first row of each work and the first
// row of each segment of a split work. Each is built on first use after a
// change: a change of the list, or of a row's place or size, drops the rows'
// places (a row added to placed rows, as a rebuild adds them after the
// clearing, is placed as it comes); a change of the list drops the works'
// rows, which after a few rows took other works are put right for those rows
// alone (unless a work stood in two rows). A row knows its own index in the
// list. When the rows do not lie stacked
// top to bottom (print placement restacks only a range of them) the row at a y
// is found by walking the rows, as the plain definition says. Tests compare
// every look-up with a plain walk over the rows.
//
// Clearing keeps the rows as spares until the rebuild that follows has filled
// them again, each for the work it showed where that work still has a row (a
// cell showing the text it showed before keeps its wrapped lines, moved to
// the row's new place when rows above it came or went); what no rebuild takes
// is let go at its end. Every field of a spare row is given anew when it is
// filled, so a spare carries nothing into the new rows but room, and the cells
// it keeps: a cell made from items and a look equal to the new ones, standing
// in the same column with the same text, is left as it is but for its y (the
// items and looks of the spares are kept with them for that comparison). A
// test compares rows rebuilt after each kind of change with a plain rebuild.
#pragma once

#include "calendar/project_calendar.h"
#include "gantt/gantt_row.h"
#include "styles/gantt_settings.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

class Tpertgra;

// Where collected cells go: appended to the vector, or written over its
// cells from a start index on (so that their strings keep their room), the
// vector cut to the cells written by Finish.
class TGanttCellSink {
public:
    TGanttCellSink(std::vector<TGanttCell>& cells, std::size_t from) : cells_(cells), used_(from) {}
    void Append(const TGanttCell& cell)
    {
        if (used_ < cells_.size()) cells_[used_] = cell;
        else cells_.push_back(cell);
        ++used_;
    }
    TGanttCell& Back() { return cells_[used_ - 1]; }
    void Finish() { cells_.resize(used_); }

private:
    std::vector<TGanttCell>& cells_;
    std::size_t used_;
};

class TListGanttEdgeRow {
public:
    TListGanttEdgeRow() = default;
    ~TListGanttEdgeRow() = default;
    TListGanttEdgeRow(const TListGanttEdgeRow&) = delete;
    TListGanttEdgeRow& operator=(const TListGanttEdgeRow&) = delete;

    int GetCount() const { return static_cast<int>(rows_.size()); }
    // The cell count of the first row; 0 without rows.
    int GetColumnCount() const;
    // Null for an index outside the list.
    TGanttEdgeRow* GetItem(int index) const;
    TGanttEdgeRow* GetRow(int index) const { return GetItem(index); }
    // Every row leaves the list; the next rebuild fills them again (see spareRows_).
    void Clear();
    // The list owns the row from now on.
    void Add(std::unique_ptr<TGanttEdgeRow> row);
    // A calendar kept until the list is cleared, for the rows' cells that make
    // their texts when read (TGanttCell::DeferText).
    const TPrjCalendar& KeepCalendar(TPrjCalendar calendar);
    // The items and the look of rows of the rebuild, kept until the list is
    // cleared (the rows make the cells of their hidden items from them).
    const TGanttRowItems& KeepItems(std::vector<TGanttShowData> items);
    const TGanttCell& KeepLook(const TGanttCell& look);
    // The Gantt settings the rows make their bar texts from when first read.
    const TGanttSet& KeepBarSettings(const TGanttSet& settings);

    // The layout through which the rows' cells are wrapped when first read
    // (TGanttEdgeRow::GetCell); not owned, it must outlive the rows. None:
    // each cell is wrapped through a layout of its own.
    void SetTextLayout(TGanttTextLayout* layout) { textLayout_ = layout; }
    TGanttTextLayout* GetTextLayout() const { return textLayout_; }

    // The first row whose own work is the work (a later segment has none); -1.
    int IndexOfWork(const Tedge* work) const;
    // The first row whose work, or a later segment of it, is the work.
    TGanttEdgeRow* FindRowOfWork(const Tedge* work) const;
    // The row's index in the list; -1 for a row of no list or another list.
    int IndexOfRow(const TGanttEdgeRow* row) const;
    // The first row above the row whose work is the row's parent work.
    TGanttEdgeRow* FindParentRow(const TGanttEdgeRow* row) const;
    // Appends each row's parent row (null: the top level) unless already there.
    void GetParentRows(const std::vector<TGanttEdgeRow*>& rows, std::vector<TGanttEdgeRow*>& out) const;
    // Row b lies in the sub-tree of row a (which must exist).
    bool IsInSubtree(int a, int b) const;
    // The rows of the ascending indices that are not inside the sub-tree of a
    // row already taken, appended to out.
    void GetTopRows(const std::vector<int>& indices, std::vector<TGanttEdgeRow*>& out) const;
    // The last index of the run of rows from s on with row s's group number; -1.
    int FindGroupEnd(int s) const;
    // Appends copies of cell `column` of rows first to last, merged when asked.
    void CollectColumnCells(int first, int last, int column, bool merge, std::vector<TGanttCell>& out) const;
    void CollectColumnCells(int first, int last, int column, bool merge, TGanttCellSink& out) const;
    // A row cleared before, to be filled again for the work; null when none is
    // left. The spares are handed out in their order while their works come in
    // that order; the one that showed the work when it lies a few spares on
    // (rows were removed or moved away above it) or was passed over before
    // (the work moved down); another one when the work showed in none of them
    // (a new work, or one moved far up).
    std::unique_ptr<TGanttEdgeRow> TakeSpareRow(const Tedge* work);
    // Reads ahead the spare row that the take `ahead` takes from now hands
    // out, and the first members of its cells (see core/prefetch.h).
    void PrefetchSpareRow(std::size_t ahead) const;
    // Lets go of the rows no rebuild took.
    void DropSpareRows()
    {
        spareRows_.clear();
        nextSpare_ = 0;
        spareEnd_ = 0;
        passedSpares_.clear();
        spareMisses_ = 0;
        spareItemLists_.clear();
        spareLooks_.clear();
    }

    // The first row, from the top, whose band holds the y (edges included); -1.
    int FindRowAtY(double y) const;
    // The summed heights of the rows above the row, added top down.
    double GetHeightAbove(int index) const;
    // The summed heights of rows first to last, added top down from first; 0
    // when last < first. Read from the running heights where that gives the
    // same sum (whole heights), else added up.
    double GetRowsHeight(int first, int last) const;

    // Goes up whenever the list is cleared or a row is added: what was
    // collected from the rows before (the table body) no longer holds.
    std::uint64_t GetChangeCount() const { return changes_; }
    // Goes up whenever a row of the list changes its place, size, work or
    // outline place (a print placement moves rows, and their cells with them).
    std::uint64_t GetRowChangeCount() const { return rowChanges_; }

    // ---- the time axis's length, kept with the rows ----
    // The plan's calendar length (where the Gantt time axis ends), worked out
    // on first use after the list was cleared and kept until it is cleared
    // again: the hit tests ask for it on every point, and working it out walks
    // every node of the plan. Asked for another plan, it is worked out anew.
    double GetCalendarLength(const Tpertgra& plan) const;

private:
    friend class TGanttEdgeRow;
    // The works' rows read only the rows' works: a change of a row's place,
    // size or outline place leaves them standing.
    void RowChanged()
    {
        placed_ = false;
        ++rowChanges_;
    }
    // The row's work was `old`: the works' rows are put right for it when next
    // asked for, unless they are made anew anyway.
    void WorkChanged(const TGanttEdgeRow* row, const Tedge* old);
    // The works' rows (rowOfWork_, rowOfSegment_): made anew, or, after a few
    // rows changed their works, put right for those rows alone.
    void BuildIndex() const;
    // Puts the works' rows right for the rows in changedRows_; false when
    // they must be made anew.
    bool PatchIndex() const;
    // The rows' bottoms and running heights (bottoms_, heightsAbove_), apart
    // from the works' rows: painting asks for them after every rebuild.
    void BuildPlaces() const;
    // The places of no rows, and row i's entered after those of the rows above it.
    void StartPlaces() const;
    void PlaceRow(std::size_t i) const;
    // A difference of running heights is the sum of the heights between.
    bool SumsAreExact() const;
    // First index past the sub-tree of row a.
    int SubtreeEnd(int a) const;

    std::vector<std::unique_ptr<TGanttEdgeRow>> rows_;
    std::vector<std::unique_ptr<TPrjCalendar>> calendars_;
    std::vector<std::unique_ptr<TGanttRowItems>> itemLists_;
    std::unique_ptr<std::deque<TGanttCell>> looks_ =
        std::make_unique<std::deque<TGanttCell>>(); // stays in place as it grows
    std::vector<std::unique_ptr<TGanttSet>> barSettings_;
    // The rows cleared last: a rebuild fills them and their cells again
    // instead of making new ones, each mostly by the work it showed, so that a
    // row that shows what it showed before finds its texts already laid out.
    std::vector<std::unique_ptr<TGanttEdgeRow>> spareRows_;
    // Spares [nextSpare_, spareEnd_) are still in their order; those past
    // spareEnd_ went to works that showed in no spare.
    std::size_t nextSpare_ = 0;
    std::size_t spareEnd_ = 0;
    // The spares passed over on the way to a work's own, by the work they
    // showed, for that work if it comes later.
    std::unordered_map<const Tedge*, std::size_t> passedSpares_;
    // Works that found no spare of their own: past a bound the spares are
    // handed out in order, as looking ahead for each would cost more than
    // the cells it keeps.
    std::size_t spareMisses_ = 0;
    // The items and looks the spare rows were made from, kept as long as the
    // spares (a rebuild compares them with its own).
    std::vector<std::unique_ptr<TGanttRowItems>> spareItemLists_;
    std::vector<std::unique_ptr<std::deque<TGanttCell>>> spareLooks_;
    std::uint64_t changes_ = 0;
    std::uint64_t rowChanges_ = 0;
    TGanttTextLayout* textLayout_ = nullptr;

    mutable bool indexed_ = false;
    mutable bool placed_ = false;
    mutable bool stacked_ = false;      // rows lie top to bottom without overlap
    mutable bool wholeHeights_ = false; // every height a whole number, so sums of them are exact below 2^53
    mutable std::vector<double> bottoms_;
    mutable std::vector<double> heightsAbove_;
    // The two maps of the works' rows take their entries from one block of
    // memory, let go of whole when they are made anew: a hundred thousand
    // rows made as many small allocations, most of the cost of the index.
    using TWorkRowMap = std::pmr::unordered_map<const Tedge*, int>;
    mutable std::pmr::monotonic_buffer_resource indexMemory_;
    mutable TWorkRowMap rowOfWork_{&indexMemory_};
    // The later segments alone (a work stands in its own row's entry): most
    // works have none, and the map stays small.
    mutable TWorkRowMap rowOfSegment_{&indexMemory_};
    // The works' rows can be put right in place: when they were made, no work
    // or segment stood in two rows, so each key names the only row holding it.
    mutable bool distinctWorks_ = false;
    // The later segments entered for each row of a split work, to be taken out
    // when the row's work changes (the old work may be gone by then).
    mutable std::unordered_map<int, std::vector<const Tedge*>> laterSegments_;
    // The rows whose works changed since the works' rows were right, each
    // with the work it had.
    mutable std::vector<std::pair<int, const Tedge*>> changedRows_;
    mutable const Tpertgra* lengthPlan_ = nullptr; // null: no length kept
    mutable double calendarLength_ = 0.0;
};

// Neighbouring cells with the same x and text become one cell of their summed height.
std::vector<TGanttCell> MergeGanttCells(const std::vector<TGanttCell>& cells);
// Grows a by b when both exist, lie at the same x (to 8 decimals) and show the same text.
bool TryMergeGanttCell(TGanttCell* a, const TGanttCell* b);

// The table body of rows first to last: the rows in runs of one group number,
// and within a run the shown columns in order, each collected with its merge flag.
void MergeGanttGroupCells(const TListGanttEdgeRow& rows, const std::vector<TGanttShowData>& columns, int first,
                          int last, std::vector<TGanttCell>& out);
void MergeGanttRunCells(const TListGanttEdgeRow& rows, const std::vector<TGanttShowData>& columns, int a, int e,
                        std::vector<TGanttCell>& out);
void MergeGanttGroupCells(const TListGanttEdgeRow& rows, const std::vector<TGanttShowData>& columns, int first,
                          int last, TGanttCellSink& out);
void MergeGanttRunCells(const TListGanttEdgeRow& rows, const std::vector<TGanttShowData>& columns, int a, int e,
                        TGanttCellSink& out);
