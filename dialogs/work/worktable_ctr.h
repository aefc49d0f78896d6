// The controller of the work information dialog "工作信息", through which one
// work is added or edited. A command builds it with a mode, the plans, the work
// or node it found and three points (the drag start, the command's own point
// and the drag end); it works out the work's initial start and duration before
// any window exists, holds the dialog's fields as plain values, and on OK
// writes the work into the plan. The form only shows the fields and hands the
// planner's changes to them.
//
// Modes: 0 add at a point (Gantt view, empty space, a milestone), 1 add a drawn
// work, 2, 3 and 4 add at the front, back or middle third of a work, 5 add at a
// node, 6 add a child work, 7 edit a work; anything else opens a dialog that
// does nothing on OK.
#pragma once

#include "core/draw_mode.h"
#include "dialogs/work/work_res_grid_ctr.h"
#include "dialogs/work/work_table_ctr.h"
#include "dialogs/work/worktable_fields.h"
#include "styles/bar_style.h"
#include "wordbook/wordbook_access.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Tedge;
class Tpertgra;
class Tvertex;
class Tworkdata;

// Where OK puts a new work: the plan operation that the add modes choose.
enum class TWorkPlacement {
    None,
    AtGanttRow,   // Gantt view: next to the row under the drag start
    AtOrigin,     // the plan has no nodes
    AtNode,       // a double-click on a node
    BesideWork,   // a double-click on a work: its hit part decides
    BetweenNodes, // a drag from a node to a node
    Standalone,   // a drag over empty space: two new nodes
    BeforeNode,   // a drag ending on a node on the right
    AfterNode,    // a drag starting at a node on the left
};

// What OK did: the dialog closes on every OK but the empty duration and a text
// that does not convert; the plan changed only when Changed says so.
struct TWorktableOkResult {
    bool Closed = false;
    bool Changed = false;
};

class TWorktablefmCtr {
public:
    TWorktablefmCtr(std::int32_t mode, Tpertgra* rootPlan, Tpertgra* targetPlan, Tedge* work, Tvertex* node,
                    const TPosition2D& dragStart, const TPosition2D& commandPoint, const TPosition2D& dragEnd);
    TWorktablefmCtr(const TWorktablefmCtr&) = delete;
    TWorktablefmCtr& operator=(const TWorktablefmCtr&) = delete;

    void Reset();
    void ComputeInitialValues();
    // 'a' modes 0 to 5, 'c' mode 6, 'e' mode 7, ' ' otherwise.
    char GetModeLetter() const;
    // The caption with the suffix of the mode letter.
    UnicodeString GetCaption() const;

    // Fills the fields as the dialog shows them: times, defaults, the custom
    // information grid, in edit mode the work, then a budget item if one is
    // picked. Run once, before the form shows the fields.
    void SetUpForm();
    void LoadTimes();
    void LoadWork(const Tedge* work);
    // A work data that a budget import picked: its name, quantity, unit and
    // resources replace those of the fields.
    void LoadBudgetItem(const Tworkdata& item);
    // The page the dialog opens on in edit mode, as the preferences file keeps
    // it; a page outside the four opens the first.
    void SetStoredPage(std::int32_t page);
    std::int32_t GetStartPage() const { return StartPage; }

    // ---- the dictionaries ----
    // The unit the work-name dictionary holds for exactly this name; "" when
    // there is none or the dictionary is missing. A database that cannot be
    // read throws its error, for the planner to see.
    UnicodeString LookupUnit(const UnicodeString& name) const;
    // Leaving the name edit: an empty unit takes the dictionary's unit of a
    // name that is not blank; a unit already chosen stays. Throws as LookupUnit.
    void NameEditExit(const UnicodeString& name);
    // After an OK that closed the dialog: the name with its unit goes to the
    // work-name dictionary when addMode is 0 (automatic), the named resource
    // rows to the material dictionary whatever the mode.
    void AddToWordbooks(std::int32_t addMode) const;

    // ---- the custom information page ----
    void BuildCustomInfoGrid();
    void LoadCustomInfo(const Tworkdata& data);
    void StoreCustomInfo(Tworkdata& data) const;
    // The values the works of the target plan hold for the item of a grid row,
    // each once, in the order of the works.
    std::vector<UnicodeString> GetCustomInfoValues(int row) const;

    // ---- OK ----
    TWorktableOkResult Ok();
    bool CheckMilestoneAdd() const;
    void WriteWorkdata(Tworkdata& data, const TPrjCalendar& calendar) const;
    void WriteResources(Tworkdata& data) const;
    // The placement of the add modes, by the first rule that applies.
    TWorkPlacement ChoosePlacement() const;

    // ---- members, as the command and the form read them ----
    std::int32_t InitialStart = -1;
    double InitialDuration = 10.0;
    Tpertgra* RootPlan = nullptr;
    Tpertgra* TargetPlan = nullptr;
    Tedge* ContextWork = nullptr;
    Tvertex* ContextNode = nullptr;
    std::int32_t Mode = -1;
    TPosition2D DragStart;    // where the drag started, or the click point
    TPosition2D DragEnd;      // where the drag ended, or the click point
    TPosition2D CommandPoint; // the drawing command's own point
    TGanttgraStyle WorkBarStyle;
    std::int32_t StartPage = 0;
    // The nodes under the drag's two ends, looked up when the fields are set up.
    Tvertex* NodeAtStart = nullptr;
    Tvertex* NodeAtEnd = nullptr;
    // A budget item picked before the dialog opened (not owned), or none.
    const Tworkdata* BudgetItem = nullptr;
    // Set by OK: whether the plan changed (a work added or edited).
    bool PlanChanged = false;
    // Set when the custom information titles, opened from this dialog, changed
    // the plan: they change every work's values at once, so the plan has
    // changed whatever this dialog's own answer.
    bool TitlesChanged = false;

    TWorktableFields Fields;
    // The material dictionary the resource rows take units from; made before them.
    std::unique_ptr<TWordbookAccess> MaterialBook;
    TGridWorkresCtr ResourceRows;
    TStringGridData CustomInfo;

private:
    bool ApplyAdd();
    bool ApplyAddChild(Tedge* parent);
    bool ApplyEdit();
    bool AddNewWork(Tpertgra* plan, Tworkdata& data);
    bool AddRelativeToWork(Tworkdata& data);
    // Whether the work's start and finish, and the plan's finish as the work
    // can push it, stay within the dates a plan holds.
    bool TimesFitThePlan() const;
    // The day of the time under a point, at 00:00, as seconds.
    std::int32_t DateUnderPoint(const TPosition2D& point) const;
    std::int32_t ToMoment(double workingOffset) const;
};
