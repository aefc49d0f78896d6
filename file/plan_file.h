// The document wrapper: the thin facade through which windows, commands and
// dialogs reach a plan, and the owner of the `.prt` envelope around the plan's
// network section.
//
// A plan file is a counted version text ("2"), the network section, and last an
// int32 holding the length of the whole file. Files whose version text is a
// program version below 2 are read by the readers of the older layouts.
//
// Saving goes through a temporary file that takes the target's place only when
// it is complete (TAtomicFile), so a failed save keeps the old file and the
// document's name and flags; a plan reached through a symbolic link is written
// where the link points, and a read-only plan file is not written at all. Opening reads into a plan of its own and
// hands the result over only when the whole file was read without damage, so a refused file changes nothing in the
// wrapped plan.
#pragma once

#include <string>
#include <vector>

class Tpertgra;
class Tedge;
class TGanttEdgeRow;
class TGanttSet;
class TListGanttEdgeRow;
struct TPosition2D;
class Tworkdata;
class TWorkReslist;

class TPertHeader {
public:
    explicit TPertHeader(Tpertgra* plan) : plan_(plan) {}

    Tpertgra* GetPlan() const { return plan_; }
    // 0 Gantt chart, 1 time-scaled network, 2 logical network, 3 resource view.
    int GetViewKind() const;
    void SetModified(bool on);

    // The Gantt settings of the Gantt chart state, as a copy, and back.
    TGanttSet GetGanttSet() const;
    void SetGanttSet(const TGanttSet& set);
    void SetShowLinkLines(bool on);
    // The network views and the Gantt chart keep separate progress-line flags;
    // these read and set the one of the current view.
    bool GetShowProgressLine() const;
    void SetShowProgressLine(bool on);

    // Registers every resource of the rows in the plan's resource list, gives
    // each row the plan's id of its resource and sets the rows into the work
    // data, which rebuilds its resource uses. The list is not changed.
    void SetWorkResources(Tworkdata* data, const TWorkReslist& list);

    // Writes the plan to the path (GBK). The document takes the path as its
    // name, is marked saved and not modified; false, with name, flags and any
    // old file unchanged, when the file could not be written or is read-only.
    bool SaveToFile(const std::string& path);
    // Reads the file at the path (GBK) into the wrapped plan, which takes the
    // path as its name, saved and not modified. False without a message when
    // no file is there; false with a message, and the plan unchanged, when the
    // file is damaged or cannot be read.
    bool LoadFromFile(const std::string& path);

    // True when the int32 in the last four bytes of the open file is its size;
    // otherwise shows the damaged-file message. Leaves the position at 0.
    static bool CheckFileLength(int handle);
    // The version text as a number: 0 below 2.0 or for a text that is no
    // number, otherwise the number truncated toward zero.
    static int ParseFileVersion(const std::string& text);
    // The program version of an older file's version text: its decimal value,
    // or 1.0 when the text is no decimal number.
    static double ParseProgramVersion(const std::string& text);

    // ---- Gantt rows ----
    // The plan that holds the work in the Gantt outline: the child plan of its
    // row's parent work, else this plan; none without a work, and none with the
    // message "没有发现工作列表！" for a work that has no row.
    Tpertgra* GetOwningPlan(const Tedge* work) const;
    void RebuildGanttRows();
    // Rebuilds the rows from the top-level works, then the merged table cells;
    // the summed height of the rows.
    double BuildGanttRows(const std::vector<Tedge*>& works);
    // The same for works in number order among which the unlisted ones
    // (Tpertgra::IsListedWork) still stand: they get no row. The rows read
    // each work anyway, so leaving them out there saves a walk over the plan.
    double BuildGanttRows(const std::vector<Tedge*>& works, bool skipUnlisted);
    TListGanttEdgeRow* GetGanttRowList() const;
    TGanttEdgeRow* GetGanttRow(int index) const;
    TGanttEdgeRow* GetParentRow(int index) const;
    Tedge* FindBarAtX(double x, int rowIndex) const;
    Tedge* HitTestGantt(const TPosition2D& point, int& rowIndex) const;
    void BuildGanttHeaderCells();
    // ---- selection ----
    void ClearSelection();
    void DeselectWorks(const std::vector<Tedge*>& works);

    // ---- layout of the wrapped plan ----
    // Spacing pass, placement at scale 1.0 and time axis.
    void ArrangeAndPlaceWorks();
    // The days-per-step preset on the current view's scale (a start below 0
    // sets the default scale) and its upper rulers.
    void SetScalePreset(double start, double end, int daysPerStep);

private:
    // Reads everything after the version text of the open file into a fresh plan.
    bool ReadBody(int handle, const std::string& path, const std::string& versionText, Tpertgra& loaded);

    Tpertgra* plan_;
};
