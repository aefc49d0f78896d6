// The display settings of one Gantt chart: a row style per outline level, the
// relation lines, the title's font and colours, the print range and the progress
// marks. The background colour, text font, text colours and three bar styles in
// front are the single-level look of the oldest files, from before row styles.
//
// Nearly every plan keeps the nine default row styles: the list is shared with
// every other holder of the same list until one of them changes its own.
#pragma once

#include "core/copy_on_write.h"
#include "styles/row_style.h"

#include <vector>

using TGanttRowStyleList = std::vector<TGanttRowStyle>;

class TGanttSet {
public:
    TGanttSet();

    // Appends the nine default row styles (it does not replace the list), then
    // gives every other field its default.
    void SetDefaults();
    void AddDefaultRowStyles();
    // The list becomes the given one; a list equal in every field to the
    // default one is held as the shared default.
    void SetRowStyles(TGanttRowStyleList list);
    // True while the list is the shared default one.
    bool HasDefaultRowStyles() const;
    void Assign(const TGanttSet& other) { *this = other; }
    bool IsEqual(const TGanttSet& other) const;
    bool IsEqualRowStyles(const std::vector<TGanttRowStyle>& other) const;
    // A copy of the row style of the level; a default row style for a level outside the list.
    TGanttRowStyle GetRowStyle(int level) const;
    void GetPrintRange(int& mode, int& firstRow, int& lastRow) const;
    void SetPrintRange(int mode, int firstRow, int lastRow);

    // Record version 2: int32 version, ints (relation lines, progress-bar place),
    // ints (title colour, title print colour, progress-line colour, progress-line
    // print colour), the title font record, doubles (reserved 1 to 4, progress-line
    // width), flags (show progress line), int32 row-style count, the row styles.
    // The print range is never stored.
    void SaveToFile(int handle) const;
    void SaveBody(int handle) const;
    void WriteRowStyles(int handle) const;
    void LoadFromFile(int handle);
    void LoadVersion1(int handle);
    void LoadVersion2(int handle);
    void ReadRowStyles(int handle);

    TColor BackColor = 0;
    TZkFont TextFont;
    TColor TextColor = 0;
    TColor TextPrintColor = 0;
    TGanttgraStyle CriticalStyle;
    TGanttgraStyle NormalStyle;
    TGanttgraStyle MilestoneStyle;
    // Element i styles the rows of outline level i; RowStyles.Edit() to change them.
    TCopyOnWrite<TGanttRowStyleList> RowStyles;
    std::int32_t ShowLinkLines = 0; // 1 draws the relation lines
    TZkFont TitleFont;
    TColor TitleColor = 0;
    TColor TitlePrintColor = 0;
    double Reserved1 = 50.0; // kept, compared and stored; nothing else uses them
    double Reserved2 = 100.0;
    double Reserved3 = 5.0;
    double Reserved4 = 5.0;
    std::int32_t PrintMode = 0;        // 0 all rows, 1 the rows from first to last
    std::int32_t PrintFirstRow = 0;    // 1-based
    std::int32_t PrintLastRow = 0;     // 1-based, inclusive
    std::int32_t ProgressBarPlace = 1; // 0 top, 1 middle, 2 bottom of the bar
    double ProgressLineWidth = 2.0;
    TColor ProgressLineColor = 0;
    TColor ProgressLinePrintColor = 0;
    bool ShowProgressLine = false;

private:
    void LoadVersion0(int handle);
    // The part of versions 1 and 2 in front of the flags.
    void LoadVersion1Lists(int handle);
};
