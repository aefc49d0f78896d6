// The plan's display settings as values: the network settings the drawing
// takes in one piece, the first Gantt state's settings, and the two snapshots
// the property dialog edits. Each reader gets a copy; each writer stores the
// whole record and nothing else (no refresh, no undo, no modified flag).
#include "plan/gantt_state.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"

#include "core/zktime.h"

namespace {

// The first Gantt state, reached without the row rebuild of GetGantt(): the
// settings are no part of the rows, and drawing asks for them while it builds.
const TGanttState& FirstGanttState(const Tpertgra& plan) { return GanttState(*plan.ganttChart); }
TGanttState& FirstGanttState(Tpertgra& plan) { return GanttState(*plan.ganttChart); }

} // namespace

TPertgraSet Tpertgra::GetPertgraSet() const
{
    TPertgraSet set;
    set.NodeRadiusX = metrics.nodeHalfWidth;
    set.NodeRadiusY = metrics.nodeHalfHeight;
    set.TextGap = metrics.workNodeOffset;
    set.ShowDurations = metrics.showWorkDuration != 0;
    set.Font.Assign(*workFont);
    set.LeftMargin = pertgraSet.LeftMargin;
    set.TopMargin = pertgraSet.TopMargin;
    set.RightMargin = pertgraSet.RightMargin;
    set.BottomMargin = pertgraSet.BottomMargin;
    set.GanttSet = FirstGanttState(*this).ganttSet;
    return set;
}

TGanttSet Tpertgra::GetGanttSet() const { return FirstGanttState(*this).ganttSet; }

void Tpertgra::SetGanttSet(const TGanttSet& set)
{
    TGanttSet& own = FirstGanttState(*this).ganttSet;
    // The fonts are members of the set: assigning keeps the very objects and
    // changes their attributes.
    if (&own != &set) own.Assign(set);
}

bool Tpertgra::GetShowLinkLines() const { return FirstGanttState(*this).ganttSet.ShowLinkLines == 1; }

void Tpertgra::SetShowLinkLines(bool show)
{
    TGanttSet set = GetGanttSet();
    set.ShowLinkLines = show ? 1 : 0;
    SetGanttSet(set);
}

pertgra Tpertgra::GetPertgraRecord() const
{
    pertgra r;
    r.projectname = title;
    r.projectnamefont = titleFont.get();
    r.projectnameshowcl = titleScreenColor;
    r.projectnameprintcl = titlePrintColor;
    r.nametoscaleinv = titleGap;
    r.blprojectname = showTitleWithoutGrid;
    r.workfont = workFont.get();
    r.workshowcl = workTextScreenColor;
    r.workprintcl = workTextPrintColor;
    r.vertexfont = nodeFont.get();
    r.starttime = projectStart;
    r.activemetrics = metrics;
    r.showmetrics = screenMetrics;
    r.printmetrics = printMetrics;
    r.respert = showResourceCurves;
    r.intimeout = calendarDays;
    r.dateshowmode = dateMode;
    r.crdbline = criticalDoubleLine;
    return r;
}

void Tpertgra::SetPertgraRecord(pertgra r)
{
    showTitleWithoutGrid = r.blprojectname;
    title = std::move(r.projectname);
    titleScreenColor = r.projectnameshowcl;
    titlePrintColor = r.projectnameprintcl;
    titleGap = r.nametoscaleinv;
    workTextPrintColor = r.workprintcl;
    workTextScreenColor = r.workshowcl;
    SetProjectStart(TZkTime(r.starttime));
    metrics = r.activemetrics;
    screenMetrics = r.showmetrics;
    printMetrics = r.printmetrics;
    showResourceCurves = r.respert;
    calendarDays = r.intimeout;
    dateMode = r.dateshowmode;
    criticalDoubleLine = r.crdbline;
}

void Tpertgra::GetGanttRecord(gantt& record) const { FirstGanttState(*this).GetGanttRecord(record); }

void Tpertgra::SetGanttRecord(gantt record) { FirstGanttState(*this).SetGanttRecord(std::move(record)); }
