// The rules of the work resource grid, the table in which the planner types the
// resources of one work: one row per resource with its name and specification,
// amount, unit and measurement mode. The grid widget shows these cells and its
// editors hand their text to the commits below; the rows are loaded from a
// work's typed list and written back into one.
//
// Row 0 holds the header texts and column 0 stays empty, as in the widget. A
// row is a resource row when its trimmed name is not blank; the other rows are
// skipped by saving and by the dictionary entries.
#pragma once

#include "platform/types.h"

#include <array>
#include <vector>

class TWorkReslist;
class TWordbookAccess;
struct TWordbookField;

// The keys that move between the grid's cells.
enum class TGridKey { Tab, Enter, Left, Right, Up, Down, Other };

class TGridWorkresCtr {
public:
    static constexpr int kColumnCount = 5;
    static constexpr int kNameColumn = 1;
    static constexpr int kAmountColumn = 2;
    static constexpr int kUnitColumn = 3;
    static constexpr int kModeColumn = 4;
    using TRow = std::array<UnicodeString, kColumnCount>;

    // The unit of a newly named row comes from the dictionary, when one is given.
    explicit TGridWorkresCtr(const TWordbookAccess* materials = nullptr);

    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    const UnicodeString& GetCell(int column, int row) const;
    void SetCell(int column, int row, const UnicodeString& text);
    int GetColumn() const { return column_; }
    int GetRow() const { return row_; }
    void SetCurrent(int column, int row);
    static const std::array<int, kColumnCount>& ColumnWidths();
    static const std::vector<UnicodeString>& Units();
    static const std::vector<UnicodeString>& Modes();

    // The cell whose editor opened last; every commit writes into it.
    void BeginEdit(int column, int row);
    int GetEditedColumn() const { return editedColumn_; }
    int GetEditedRow() const { return editedRow_; }
    // The name editor's text into the edited row. A name another row holds is
    // refused with a message and the cell gets the text before the edit
    // (blank when that is the refused name). A named row gets the defaults of
    // its empty cells. Answers the text the cell received.
    UnicodeString CommitName(const UnicodeString& editorText);
    // The amount editor's text; blank counts as "0". False, with a message and
    // the cell unchanged, when the text is no number.
    bool CommitAmount(const UnicodeString& editorText);
    // The unit or mode chosen, trimmed, into the edited cell.
    void CommitChoice(const UnicodeString& text);

    // Shows the rows of the list, keeping at least the minimum of data rows.
    void LoadResList(const TWorkReslist& list, int minimumRows);
    // The list's rows become the grid's resource rows, in grid order.
    void SaveResList(TWorkReslist& list) const;
    // Appends an empty row and makes it current.
    void AddRow();
    // Asks, and on Yes moves the rows below the current one up and clears the
    // last; the row count stays. True when the row went.
    bool DeleteCurrentRow();
    // One entry (name, unit) per resource row.
    void GetWordbookEntries(std::vector<TWordbookField>& entries) const;

    // A key in the name or amount editor: moves the current cell when the key
    // asks for it (adding a row below the last when needed); true when it moved.
    bool MoveForEditKey(TGridKey key, bool caretAtStart, bool caretAtEnd);
    // A key in the unit or mode chooser; consumed says whether the key stops
    // there instead of reaching the chooser.
    bool MoveForChoiceKey(TGridKey key, bool caretAtStart, bool caretAtEnd, bool& consumed);

private:
    bool IsResourceRow(int row) const;
    void GoTo(int column, int row);
    void GoToNextCell();
    void GoDown();

    const TWordbookAccess* materials_;
    std::vector<TRow> rows_;
    int column_ = 1;
    int row_ = 1;
    int editedColumn_ = 1;
    int editedRow_ = 1;
};
