/*
 * Moves the data of a work between a plan and the fields of a dialog that adds a work, adds a
 * child work or edits one, as Mode selects. The constructor works out the first start and
 * duration; SetUpForm then fills the fields with defaults and, for an edit, with the work's own
 * values. Ok checks the fields, writes them into a Tworkdata and passes that to the plan by
 * ApplyAdd, ApplyAddChild or ApplyEdit. For an add, SetUpForm must run before Ok, because it finds
 * the nodes at the ends of the drag from which ChoosePlacement decides where the work goes.
 */
#include "dialogs/work/worktable_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "gantt/work_prefetch.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/sql_query.h"
#include "resources/work_resources.h"
#include "styles/gantt_settings.h"
#include "styles/show_data.h"
#include "wordbook/pert_wordbook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// The same custom texts item by item: an item a work lacks reads as empty, as
// the dialog shows it.
bool SameCustomTexts(const Tworkdata& a, const Tworkdata& b)
{
    // Going through the items of both works catches an index that only one of them has: text under
    // index 5 in b alone is compared with the empty text a gives for it.
    for (const Tworkdata* d : {&a, &b})
        for (const TGanttShowData& item : d->customInfo)
            if (item.DataKind == -1 && a.GetCustomInfo(item.Index).GetText() != b.GetCustomInfo(item.Index).GetText())
                return false;
    return true;
}

// The same resources: rows that name none (the blank row a new list holds)
// are left out.
bool SameResourceRows(const TWorkReslist& a, const TWorkReslist& b)
{
    auto named = [](const TWorkReslist& list) {
        std::vector<const TWorkRes*> rows;
        for (const TWorkRes& row : list.GetItems())
            if (row.GetRecSource().Id != 0) rows.push_back(&row);
        return rows;
    };
    const std::vector<const TWorkRes*> x = named(a), y = named(b);
    // The four-iterator form also compares the lengths, so an added or removed row counts as a
    // difference, and so does a changed order of the rows.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const TWorkRes* p, const TWorkRes* q) { return p->IsEqual(*q); });
}

constexpr std::int32_t kPageCount = 4;
constexpr int kResourceRows = 20;

// Empty text is not a number here. That is how the blank placeholder row of the custom information
// grid is told from a row with an item index.
bool IsDigitsOnly(const UnicodeString& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

UnicodeString Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts) all += t;
    return ConvertToUnicodeString(all);
}

void Warn(const char16_t* text) { MessageBox(text, msg::CaptionWarning, MB_OK | MB_ICONWARNING); }

// The units of the material dictionary; one that cannot be read knows none.
class TMaterialUnits : public TNoWordbook {
public:
    std::string LookupUnit(const std::string& name) const override
    {
        try {
            return book_.LookupUnit(name);
        } catch (const platform::TSqlError&) {
            return {};
        }
    }

private:
    static TPertWordbook Descriptor()
    {
        TPertWordbook book;
        SetMaterialWordbook(&book);
        return book;
    }
    TDatabaseWordbook book_{Descriptor()};
};

} // namespace

TWorktablefmCtr::TWorktablefmCtr(std::int32_t mode, Tpertgra* rootPlan, Tpertgra* targetPlan, Tedge* work,
                                 Tvertex* node, const TPosition2D& dragStart, const TPosition2D& commandPoint,
                                 const TPosition2D& dragEnd)
    : MaterialBook(std::make_unique<TMaterialUnits>()), ResourceRows(MaterialBook.get())
{
    // Reset must come first, since it clears members that the parameters fill next. Its defaults,
    // start -1 for none and a duration of 10 days, remain wherever ComputeInitialValues sets
    // nothing.
    Reset();
    Mode = mode;
    RootPlan = rootPlan;
    TargetPlan = targetPlan;
    ContextWork = work;
    ContextNode = node;
    DragStart = dragStart;
    CommandPoint = commandPoint;
    DragEnd = dragEnd;
    // A new work begins with the root plan's critical bar style; LoadWork replaces it with the
    // style of the edited work.
    if (RootPlan) WorkBarStyle = TPertHeader(RootPlan).GetGanttSet().CriticalStyle;
    if (TargetPlan) Fields.SetCalendar(TargetPlan->GetCalendar());
    ComputeInitialValues();
}

void TWorktablefmCtr::Reset()
{
    RootPlan = TargetPlan = nullptr;
    ContextWork = nullptr;
    ContextNode = nullptr;
    Mode = -1;
    InitialStart = -1;
    InitialDuration = 10.0;
    StartPage = 0;
}

char TWorktablefmCtr::GetModeLetter() const
{
    // Modes 0 to 5 differ in how ComputeInitialValues finds the start. From then on they are one
    // case, and Ok branches on the letter alone.
    if (Mode >= 0 && Mode <= 5) return 'a';
    if (Mode == 6) return 'c';
    if (Mode == 7) return 'e';
    return ' ';
}

UnicodeString TWorktablefmCtr::GetCaption() const
{
    UnicodeString caption = u"工作信息";
    switch (GetModeLetter()) {
    case 'a': caption += u"(添加工作)"; break;
    case 'c': caption += u"(添加子工作)"; break;
    case 'e': caption += u"(修改工作)"; break;
    default: break;
    }
    return caption;
}

std::int32_t TWorktablefmCtr::ToMoment(double workingOffset) const
{
    return TargetPlan->GetCalendar().OffsetToSeconds(workingOffset, TPrjCalendar::ModeFinish);
}

std::int32_t TWorktablefmCtr::DateUnderPoint(const TPosition2D& point) const
{
    // Cutting off the fraction drops the time of day, so a point at 45000.7 gives the start of day
    // 45000.
    return DateTimeToSeconds(std::trunc(TargetPlan->TimeAtPoint(point)));
}

void TWorktablefmCtr::ComputeInitialValues()
{
    if (!TargetPlan) return;
    const bool empty = TargetPlan->IsEmpty();
    switch (Mode) {
    case 0: InitialStart = empty ? TargetPlan->GetProjectStart() : DateUnderPoint(DragEnd); break;
    case 1: {
        if (empty) {
            InitialStart = TargetPlan->GetProjectStart();
            InitialDuration = TargetPlan->GetDaysBetweenPoints(DragStart, DragEnd);
            break;
        }
        // The node is looked up, and the length of the drag measured, before DragStart is moved to
        // the chart's left edge below. A drag that ends on a node keeps the default duration
        // instead of the measured one.
        Tvertex* startNode = TargetPlan->NodeAtPoint(DragStart);
        if (!TargetPlan->NodeAtPoint(DragEnd)) InitialDuration = TargetPlan->GetDaysBetweenPoints(DragStart, DragEnd);
        // A drag from left of the chart starts on the chart's first date.
        const double left = TargetPlan->GetChartLeft();
        if (left > DragStart.x) DragStart.x = left;
        InitialStart = startNode ? ToMoment(startNode->GetTime()) : DateUnderPoint(DragStart);
        break;
    }
    case 2:
    case 4:
        if (ContextWork) InitialStart = ToMoment(ContextWork->GetStartNode()->GetTime());
        break;
    case 3:
        if (ContextWork) InitialStart = ToMoment(ContextWork->GetFinish());
        break;
    case 5:
        if (ContextNode) InitialStart = ToMoment(ContextNode->GetTime());
        break;
    case 6:
        // A further child starts where the sub-network ends so far: a parent start of 12 and a
        // sub-network end of 5 give the working offset 17.
        if (ContextWork) InitialStart = ToMoment(ContextWork->GetStart() + ContextWork->GetSubNetworkEnd());
        break;
    case 7:
        if (ContextWork) {
            InitialStart = DateTimeToSeconds(ContextWork->GetStartDate(TargetPlan->GetCalendar()));
            InitialDuration = ContextWork->GetDuration();
        }
        break;
    default: break;
    }
}

void TWorktablefmCtr::SetStoredPage(std::int32_t page)
{
    // Only the edit mode opens on a remembered page. Pages run from 0 to 3, and a stored value
    // outside that, such as 4 or -1, opens page 0.
    if (Mode != 7) return;
    StartPage = page >= 0 && page < kPageCount ? page : 0;
}

UnicodeString TWorktablefmCtr::LookupUnit(const UnicodeString& name) const
{
    TPertWordbook book;
    SetWorknameWordbook(&book);
    return book.LookupUnit(name);
}

void TWorktablefmCtr::NameEditExit(const UnicodeString& name)
{
    // A unit that is already there is never replaced; the dictionary is asked only when the unit
    // is empty and the name is not blank.
    if (WorktableTrimmed(name).empty() || !Fields.UnitText.empty()) return;
    Fields.UnitText = LookupUnit(name);
}

void TWorktablefmCtr::AddToWordbooks(std::int32_t addMode) const
{
    std::vector<TWordbookField> materials;
    ResourceRows.GetWordbookEntries(materials);
    // The work is in the plan already: a dictionary that cannot be written
    // must not turn the OK into a failure.
    try {
        AddWorkNameToWordbook({ConvertToStdString(Fields.Name), ConvertToStdString(Fields.UnitText), ""}, 1, addMode);
    } catch (const platform::TSqlError&) {
    }
    // The two dictionaries have a try block each, so that a failure with the work names does not
    // keep the materials from being written.
    try {
        if (!materials.empty()) AddMaterialToWordbook(materials);
    } catch (const platform::TSqlError&) {
    }
}

void TWorktablefmCtr::LoadTimes()
{
    // Zero is a valid moment; -1 means that no start was found, and the start field is then left
    // alone.
    if (InitialStart > -1) Fields.SetStartMoment(SecondsToDateTime(InitialStart));
    Fields.SetDurationDays(InitialDuration);
    // The start must be in the fields by now, because the finish is worked out from what they
    // hold.
    Fields.SetFinishFromStart(Fields.GetStartMoment(), InitialDuration);
}

void TWorktablefmCtr::SetUpForm()
{
    if (TargetPlan) {
        // ComputeInitialValues may have moved DragStart to the chart's left edge, so this lookup
        // uses the moved point. ChoosePlacement, AddNewWork and CheckMilestoneAdd depend on the
        // nodes found here.
        NodeAtStart = TargetPlan->NodeAtPoint(DragStart);
        NodeAtEnd = TargetPlan->NodeAtPoint(DragEnd);
    }
    LoadTimes();
    Fields.QuantityText = u"0";
    Fields.TypeText = u"实工作";
    Fields.UserSetCompletion(u"-1");
    BuildCustomInfoGrid();
    Fields.LineWidthIndex = 0;
    Fields.LineStyleText = u"实线";
    // The order decides which values win: an edited work overwrites the defaults above, and a
    // budget item then overwrites the name, quantity, unit and resources of either.
    if (GetModeLetter() == 'e' && ContextWork) LoadWork(ContextWork);
    if (BudgetItem) LoadBudgetItem(*BudgetItem);
}

void TWorktablefmCtr::LoadWork(const Tedge* work)
{
    const Tworkdata& data = *work->GetWorkdata();
    Fields.Name = ConvertToUnicodeString(data.GetName());
    Fields.QuantityText = WorktableNumberText(data.GetQuantity(), 20);
    Fields.UnitText = ConvertToUnicodeString(data.quantityUnit);
    Fields.TypeText = ConvertToUnicodeString(data.GetType());
    Fields.Placement = data.placement;
    Fields.NamePosition = data.namePosition;
    Fields.CustomFont = data.customFont;
    Fields.LoadCompletion(data.completionRatio, data.GetDuration());
    LoadCustomInfo(data);
    Fields.Font = data.font.Get();
    Fields.CustomLineWidth = data.customLineWidth;
    Fields.CustomLineColor = data.customLineColor;
    Fields.CustomLineStyle = data.customLineStyle;
    // The chooser counts from 0 and the stored width from 1: width 4 is index 3, and WriteWorkdata
    // adds the 1 again. A width outside 1 to 9 shows the first entry.
    Fields.LineWidthIndex = data.lineWidth >= 1 && data.lineWidth <= 9 ? data.lineWidth - 1 : 0;
    Fields.LineColor = data.lineColor;
    const UnicodeString lineStyle = ConvertToUnicodeString(data.lineStyle);
    // Any other style text leaves the solid line that SetUpForm has set.
    if (lineStyle == u"实线" || lineStyle == u"虚线") Fields.LineStyleText = lineStyle;
    // One number holds both the width and the check box, which is its sign: -6 shows as 6
    // unchecked, 6 as 6 checked, and 0 counts as unchecked. WriteWorkdata puts the sign back.
    Fields.MilestoneWidthChecked = data.milestoneWidth > 0.0;
    Fields.MilestoneWidthText = WorktableNumberText(std::fabs(data.milestoneWidth), 6);
    Fields.OwnBarStyle = data.HasOwnBarStyle();
    WorkBarStyle.Assign(data.ownBarStyle.Get());
    ResourceRows.LoadResList(data.resList, kResourceRows);
}

void TWorktablefmCtr::LoadBudgetItem(const Tworkdata& item)
{
    Fields.Name = ConvertToUnicodeString(item.GetName());
    Fields.QuantityText = ConvertToUnicodeString(FormatGeneralNumber(item.GetQuantity(), 15));
    Fields.UnitText = ConvertToUnicodeString(item.quantityUnit);
    // The resource list is updated on a copy and against a temporary plan list, so that neither
    // the budget item nor a plan's own list changes.
    Tworkdata copy(item);
    TPertReslist planResources;
    copy.UpdateWorkResList(planResources);
    ResourceRows.LoadResList(copy.resList, kResourceRows);
}

// ---- the custom information page ----

void TWorktablefmCtr::BuildCustomInfoGrid()
{
    TShowDataList items;
    // The chart's columns alone, read without GetGantt(): the rows it would
    // first rebuild after an edit (a pass over the whole plan) play no part
    // in them.
    if (RootPlan) items = GetCustomInfoItems(RootPlan->ganttChart->GetColumns());
    // There is a header and one row per item, but at least two rows: without items row 1 stays as
    // a blank placeholder, at which the loops over this grid stop.
    CustomInfo.SetSize(3, std::max(static_cast<int>(items.size()) + 1, 2));
    CustomInfo.FixedCols = 2;
    CustomInfo.FixedRows = 1;
    CustomInfo.ColWidths = {15, 150, 200};
    CustomInfo.Cells[0] = {UnicodeString(), u"标题", u"内容"};
    CustomInfo.Cells[1] = {UnicodeString(), UnicodeString(), UnicodeString()};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The index is kept as text in the first column and is the key of the row: loading,
        // storing and offering values read it back from there.
        CustomInfo.Cells[i + 1][0] = ConvertToUnicodeString(IntToStdString(items[i].Index));
        CustomInfo.Cells[i + 1][1] = Joined(items[i].Texts);
    }
}

void TWorktablefmCtr::LoadCustomInfo(const Tworkdata& data)
{
    BuildCustomInfoGrid();
    for (auto& row : CustomInfo.Cells) {
        if (&row == &CustomInfo.Cells[0]) continue;
        if (!IsDigitsOnly(row[0])) break;
        // An item may consist of several texts. They are shown joined in one cell, and
        // StoreCustomInfo writes that cell back as a single text.
        row[2] = Joined(data.GetCustomInfo(std::atoi(ConvertToStdString(row[0]).c_str())).Texts);
    }
}

void TWorktablefmCtr::StoreCustomInfo(Tworkdata& data) const
{
    TShowDataList list;
    for (std::size_t r = 1; r < CustomInfo.Cells.size(); ++r) {
        const auto& row = CustomInfo.Cells[r];
        if (!IsDigitsOnly(row[0])) break;
        // Starting from the item the work has keeps its width, alignment and shown flag; only the
        // text comes from the dialog.
        TGanttShowData item = data.GetCustomInfo(std::atoi(ConvertToStdString(row[0]).c_str()));
        std::vector<std::string> texts;
        double width = 0.0;
        int alignment = 0;
        item.Get(texts, width, alignment);
        item.Set({ConvertToStdString(row[2])}, width, alignment, item.Shown);
        list.push_back(item);
    }
    data.SetCustomInfoList(list);
}

std::vector<UnicodeString> TWorktablefmCtr::GetCustomInfoValues(int row) const
{
    std::vector<UnicodeString> values;
    if (!TargetPlan || row < 1 || row >= CustomInfo.GetRowCount()) return values;
    const UnicodeString& indexText = CustomInfo.Cells[static_cast<std::size_t>(row)][0];
    if (!IsDigitsOnly(indexText)) return values;
    const int index = std::atoi(ConvertToStdString(indexText).c_str());
    std::vector<Tedge*> works;
    TargetPlan->GetWorks(works);
    std::set<UnicodeString> seen;
    // Every work of a large plan is read once, each from memory of its own:
    // the works ahead are asked for early, and their data is read in place.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < works.size(); ++i) {
        PrefetchWorkAhead(works, i, kAhead);
        const Tedge* w = works[i];
        const Tworkdata* data = w->GetWorkdata();
        if (!data || !Tpertgra::IsListedWork(w)) continue;
        // A work without the item gives an empty value, offered once like any other.
        const auto item = std::find_if(data->customInfo.begin(), data->customInfo.end(),
                                       [&](const TGanttShowData& d) { return d.Index == index && d.DataKind == -1; });
        const UnicodeString value = item == data->customInfo.end()
                                        ? UnicodeString()
                                        : ConvertToUnicodeString(WorktableTrimmed(item->GetText()));
        // The set serves only to recognise repeats, and the list keeps the order of first
        // appearance: B, A, B is offered as B, A.
        if (seen.insert(value).second) values.push_back(value);
    }
    return values;
}

// ---- OK ----

void TWorktablefmCtr::WriteResources(Tworkdata& data) const
{
    TWorkReslist list;
    ResourceRows.SaveResList(list);
    // The resources are set through the root plan, even where the work itself goes into another
    // plan, so RootPlan must not be null here.
    TPertHeader(RootPlan).SetWorkResources(&data, list);
}

void TWorktablefmCtr::WriteWorkdata(Tworkdata& data, const TPrjCalendar& calendar) const
{
    double quantity = 0.0, completion = 0.0, milestoneWidth = 0.0;
    // Ok has already turned away texts that do not convert, so the results of these conversions
    // are not checked again.
    WorktableToNumber(Fields.QuantityText, quantity);
    WorktableToNumber(Fields.CompletionText, completion);
    WorktableToNumber(Fields.MilestoneWidthText, milestoneWidth);
    data.SetName(ConvertToStdString(Fields.Name));
    data.SetDuration(Fields.GetDurationDays());
    data.SetStart(calendar.DateToOffset(Fields.GetStartMoment(), true));
    data.quantity = quantity;
    data.quantityUnit = ConvertToStdString(Fields.UnitText);
    data.SetType(ConvertToStdString(Fields.TypeText));
    WriteResources(data);
    data.placement = Fields.Placement;
    data.namePosition = Fields.NamePosition;
    // The dialog shows percent and the work stores a fraction: 35 becomes 0.35.
    data.completionRatio = completion * 0.01;
    StoreCustomInfo(data);
    data.customFont = Fields.CustomFont;
    data.font.Edit().Assign(Fields.Font);
    data.font.Settle();
    data.customLineWidth = Fields.CustomLineWidth;
    data.customLineColor = Fields.CustomLineColor;
    data.customLineStyle = Fields.CustomLineStyle;
    data.lineWidth = Fields.LineWidthIndex + 1;
    data.lineStyle = ConvertToStdString(Fields.LineStyleText);
    data.lineColor = Fields.LineColor;
    // The sign carries the check box: a width of 6 is stored as 6 when checked and as -6 when not,
    // which is how LoadWork reads it.
    data.milestoneWidth = std::fabs(milestoneWidth) * (Fields.MilestoneWidthChecked ? 1.0 : -1.0);
    data.SetOwnBarStyle(Fields.OwnBarStyle, WorkBarStyle);
}

bool TWorktablefmCtr::CheckMilestoneAdd() const
{
    if (!TargetPlan || TargetPlan->IsEmpty()) {
        Warn(msg::MilestoneInEmptyPlan);
        return false;
    }
    if (NodeAtEnd || ContextNode) {
        Warn(msg::MilestoneEndNotFree);
        return false;
    }
    return true;
}

TWorkPlacement TWorktablefmCtr::ChoosePlacement() const
{
    if (!TargetPlan) return TWorkPlacement::None;
    // The first match wins. View kind 0 goes before the rest, an empty plan before a context node
    // or work, and these before the nodes under the drag. Ok asks this method before a milestone
    // is added and AddNewWork asks it again, so both act on the same answer.
    if (TargetPlan->GetViewKind() == 0) return TWorkPlacement::AtGanttRow;
    if (TargetPlan->IsEmpty()) return TWorkPlacement::AtOrigin;
    if (ContextNode) return TWorkPlacement::AtNode;
    if (ContextWork) return TWorkPlacement::BesideWork;
    if (NodeAtStart && NodeAtEnd) return TWorkPlacement::BetweenNodes;
    // Left and right go by position and not by the direction of the drag: a drag from x 300 to x
    // 100 that began on a node has that node on its right, and the work is placed before it.
    const bool rightToLeft = DragEnd.x < DragStart.x;
    const Tvertex* leftNode = rightToLeft ? NodeAtEnd : NodeAtStart;
    const Tvertex* rightNode = rightToLeft ? NodeAtStart : NodeAtEnd;
    if (rightNode) return TWorkPlacement::BeforeNode;
    if (leftNode) return TWorkPlacement::AfterNode;
    return TWorkPlacement::Standalone;
}

bool TWorktablefmCtr::AddNewWork(Tpertgra* plan, Tworkdata& data)
{
    // The ends of the drag from left to right, whichever way it ran.
    const bool rightToLeft = DragEnd.x < DragStart.x;
    const TPosition2D rightEnd = rightToLeft ? DragStart : DragEnd;
    Tvertex* leftNode = rightToLeft ? NodeAtEnd : NodeAtStart;
    Tvertex* rightNode = rightToLeft ? NodeAtStart : NodeAtEnd;
    switch (ChoosePlacement()) {
    case TWorkPlacement::AtOrigin: return plan->AddStandaloneWorkAtOrigin(&data) != nullptr;
    case TWorkPlacement::AtNode: return plan->InsertWorkAtNode(ContextNode, &data) != nullptr;
    case TWorkPlacement::BesideWork: return AddRelativeToWork(data);
    case TWorkPlacement::BetweenNodes:
        // The nodes are passed in the order of the drag, not sorted from left to right. This call
        // reports success as 1, where most of the others return a pointer.
        return plan->AddWorkBetweenNodes(NodeAtStart, NodeAtEnd, &data, CommandPoint) == 1;
    case TWorkPlacement::Standalone: return plan->AddStandaloneWork(rightEnd, &data) != nullptr;
    case TWorkPlacement::BeforeNode: return plan->AddWorkBeforeNode(rightNode, &data, rightEnd) != nullptr;
    case TWorkPlacement::AfterNode: return plan->AddWorkAfterNode(leftNode, &data, rightEnd.y) != nullptr;
    case TWorkPlacement::AtGanttRow: return plan->AddWorkAtGanttRow(DragStart, &data) != nullptr;
    case TWorkPlacement::None: break;
    }
    return false;
}

bool TWorktablefmCtr::AddRelativeToWork(Tworkdata& data)
{
    // The part of the context work under the end of the drag decides: b adds after it, f before it
    // and m in parallel. On any other part nothing is added.
    const char part =
        ContextWork->HitPartAt(static_cast<std::int32_t>(DragEnd.x), static_cast<std::int32_t>(DragEnd.y), *TargetPlan);
    switch (part) {
    case 'b': return TargetPlan->AddWorkAfter(ContextWork, &data) != nullptr;
    case 'f': return TargetPlan->AddWorkBefore(ContextWork, &data) != nullptr;
    case 'm': return TargetPlan->AddParallelWork(ContextWork, &data) == 1;
    default: return false;
    }
}

bool TWorktablefmCtr::ApplyAdd()
{
    const TPrjCalendar calendar = TargetPlan->GetCalendar();
    Tworkdata data;
    WriteWorkdata(data, calendar);
    const bool added = AddNewWork(TargetPlan, data);
    TargetPlan->Refresh(TPertDrawMode());
    return added;
}

bool TWorktablefmCtr::ApplyAddChild(Tedge* parent)
{
    if (!parent || !TargetPlan) return false;
    // The sub-network has to exist before the data is written, because the start is turned into an
    // offset by the child plan's calendar and not by the target's.
    Tpertgra* child = parent->GetOrCreateSubNetwork(TargetPlan);
    if (!child) return false;
    Tworkdata data;
    WriteWorkdata(data, child->GetCalendar());
    return parent->AddStandaloneChildWork(&data, TargetPlan) != nullptr;
}

bool TWorktablefmCtr::ApplyEdit()
{
    if (!ContextWork || !TargetPlan) return false;
    // The data starts as a copy of what the work holds, so that values the dialog has no field for
    // survive the edit.
    Tworkdata data(*ContextWork->GetWorkdata());
    WriteWorkdata(data, TargetPlan->GetCalendar());
    // An OK that changed nothing is no change: no undo step, no modified mark.
    // The dialog writes an item for every custom title, empty or not, and
    // resource rows without the blank one, so those compare by content.
    const Tworkdata& old = *ContextWork->GetWorkdata();
    // This second copy gets the old form of the start, the custom items and the resources wherever
    // their content is the same. What still differs from the old data in IsEqual is then a real
    // change.
    Tworkdata unchanged(data);
    // The dialog carries the start in calendar days, the work keeps it in
    // working days: a start date left as shown is the same start.
    if (data.GetStart() == TargetPlan->GetCalendar().StartToCalendarOffset(old.GetStart()))
        unchanged.SetStart(old.GetStart());
    unchanged.SetCustomInfoList(old.customInfo);
    if (SameResourceRows(data.resList, old.resList)) unchanged.resList = old.resList;
    // The custom texts need their own comparison of data with old, since unchanged has just been
    // given the old list and would show no difference there.
    if (unchanged.IsEqual(&old) && SameCustomTexts(data, old)) return false;
    return ContextWork->ApplyWorkdata(data, TargetPlan);
}

bool TWorktablefmCtr::TimesFitThePlan() const
{
    if (!TargetPlan) return true;
    const TPrjCalendar calendar = TargetPlan->GetCalendar();
    const double duration = Fields.GetDurationDays();
    double start = calendar.DateToOffset(Fields.GetStartMoment(), false);
    if (!calendar.SpanFitsSecondsValues(start, duration)) return false;
    // An edited work starts no earlier than its start node, and the works
    // after it move on by at most as much as its finish moves; a new work
    // pushes them by at most its own duration.
    double growth = duration;
    if (GetModeLetter() == 'e' && ContextWork) {
        if (const Tvertex* node = ContextWork->GetStartNode()) start = std::max(start, node->GetTime());
        // With a start of 10, a duration of 8 and an old finish of 15 the later works move by at
        // most 3. A work that ends earlier than before gives 0 and passes the test below.
        growth = std::max(0.0, start + duration - ContextWork->GetFinish());
    }
    // A child plan's end moves its parent work, and so the plans above. A
    // change that pushes nothing on is let through, so that a plan read with
    // dates beyond the range can be mended.
    if (growth <= 0.0) return true;
    for (const Tpertgra* plan : {TargetPlan, RootPlan})
        if (plan && !plan->GetCalendar().SpanFitsSecondsValues(0.0, plan->GetProjectEnd(false) + growth)) return false;
    return true;
}

TWorktableOkResult TWorktablefmCtr::Ok()
{
    TWorktableOkResult result;
    if (Fields.DurationText.empty()) {
        Warn(msg::DurationEmpty);
        return result;
    }
    // A blank quantity or completion counts as zero. The zero is put into the field itself, so
    // that WriteWorkdata and the progress step at the end read the same value.
    if (WorktableTrimmed(Fields.QuantityText).empty()) Fields.QuantityText = u"0";
    if (WorktableTrimmed(Fields.CompletionText).empty()) Fields.CompletionText = u"0";
    // A value that does not convert leaves the dialog open with nothing applied.
    double number = 0.0;
    for (const UnicodeString* text : {&Fields.QuantityText, &Fields.CompletionText, &Fields.MilestoneWidthText})
        if (!WorktableToNumber(*text, number)) {
            MessageBox(msg::EnterOneNumber, u"", MB_OK);
            return result;
        }
    // The start is checked by itself first, so that the calendar arithmetic of TimesFitThePlan is
    // reached only with a moment that is in range.
    if (!FitsSecondsValue(Fields.GetStartMoment()) || !TimesFitThePlan()) {
        MessageBox(msg::BadTimeInput, u"", MB_OK);
        return result;
    }
    const char letter = GetModeLetter();
    // A milestone that may not be added keeps the dialog open, with nothing added.
    if (letter == 'a' && TargetPlan && Fields.TypeText == u"里程碑") {
        if (!CheckMilestoneAdd()) return result;
        if (ChoosePlacement() == TWorkPlacement::BesideWork) {
            Warn(msg::MilestoneNotBesideWork);
            return result;
        }
    }
    bool changed = false;
    switch (letter) {
    case 'a': changed = TargetPlan && ApplyAdd(); break;
    case 'c': changed = ApplyAddChild(ContextWork); break;
    case 'e': changed = ApplyEdit(); break;
    default: break;
    }
    // From here the dialog closes whether or not the plan took a change; Changed tells the caller
    // which it was.
    result.Closed = true;
    // The progress of the neighbours follows only a change the work accepted.
    if (letter == 'e' && changed) {
        double percent = 0.0;
        WorktableToNumber(Fields.CompletionText, percent);
        TargetPlan->SetWorkProgress(ContextWork, percent * 0.01);
    }
    // TargetPlan is not null when changed is true, because each of the three branches above tests
    // it before applying anything. The root plan is marked as well when the work lies in another
    // plan.
    if (changed) {
        TargetPlan->SetModified(true);
        if (RootPlan && RootPlan != TargetPlan) RootPlan->SetModified(true);
    }
    result.Changed = changed;
    PlanChanged = changed;
    return result;
}
