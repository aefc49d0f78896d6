/*
 * Turns a span of days and a few texts into entries of the plan's custom-resource table.
 * InitControls reads the dates and known numbers from the plan, the change methods correct the
 * texts during typing, and Ok checks everything before StoreCustomResource rewrites a cloned table
 * and hands it back. The table holds one linked list of uses per day, counted from the project
 * start. Number, name and unit are UTF-16 here and GBK in the plan, so they cross through Gbk and
 * FromGbk.
 */
#include "dialogs/resources/custom_resource_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "resources/custom_resource_table.h"
#include "resources/resource_use.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr std::int64_t kDaySeconds = 86400;

std::string Gbk(const UnicodeString& text) { return platform::Utf16ToGbk(text); }
UnicodeString FromGbk(const std::string& text) { return platform::GbkToUtf16(text); }

} // namespace

TzresourcefmCtr::TzresourcefmCtr(int endX, int endY, int startX, int startY, Tpertgra* plan)
    : plan_(plan), endX_(endX), endY_(endY), startX_(startX), startY_(startY)
{
}

void TzresourcefmCtr::InitControls()
{
    if (!plan_) return;
    StartDate = plan_->TimeAtPoint(TPosition2D(startX_, startY_));
    EndDate = plan_->TimeAtPoint(TPosition2D(endX_, endY_));
    NumberList.clear();
    UnitList.clear();
    for (const std::string& number : plan_->GetCustomResourceNumbers()) {
        NumberList.push_back(FromGbk(number));
        const std::vector<Trecsource*> uses = plan_->FindResourceUses(number);
        // The first use gives the unit. A number without a use adds none, so the two lists can
        // differ in length and must not be paired by index.
        if (!uses.empty()) UnitList.push_back(FromGbk(uses.front()->Unit));
    }
    Number.clear();
    Name.clear();
    Unit.clear();
    Amount = u"0";
}

void TzresourcefmCtr::NumberChanged()
{
    if (!plan_) return;
    std::vector<Trecsource*> uses;
    plan_->FindCustomResourceUses(uses, Gbk(Number));
    // An unknown number leaves name and unit as typed. Otherwise the first use can speak for the
    // rest, because storing writes the same name and unit to each use of a number.
    if (uses.empty()) return;
    Name = FromGbk(uses.front()->NameSpec);
    Unit = FromGbk(uses.front()->Unit);
}

void TzresourcefmCtr::CompleteNumber()
{
    // The test is for a capital Z: "3" becomes "Z3", and an empty number stays empty.
    if (!Number.empty() && Number.front() != u'Z') Number = u"Z" + Number;
    NumberChanged();
}

// Only the empty case gives true; a refused text is also set to "0" but gives false.
bool TzresourcefmCtr::AmountChanged()
{
    if (Amount.empty()) {
        Amount = u"0";
        return true;
    }
    if (!IsDecimalText(platform::Utf16ToUtf8(Amount))) {
        MessageBox(msg::EnterOneNumber, u"", MB_OK);
        Amount = u"0";
    }
    return false;
}

// With the project start at 0, a moment 200000 seconds later is day 2 (200000 / 86400), one 3600
// seconds earlier is day 0 and one 90000 seconds earlier is day -1.
std::int64_t TzresourcefmCtr::DayIndexOf(TDateTime moment) const
{
    // Integer division truncates toward zero, as the day of a use is counted.
    return (static_cast<std::int64_t>(DateTimeToTimeValue(moment)) - plan_->GetProjectStart()) / kDaySeconds;
}

std::int64_t TzresourcefmCtr::FirstDay() const { return plan_ ? DayIndexOf(StartDate) : 0; }
std::int64_t TzresourcefmCtr::LastDay() const { return plan_ ? DayIndexOf(EndDate) : 0; }

// Needs a plan; both callers return early without one. A table of 25 entries with a calendar
// length of 30.7 gives 30.
std::int64_t TzresourcefmCtr::ProjectDays() const
{
    const double length = plan_->GetCalendarLength();
    const std::int64_t calendarDays = length > 0 ? static_cast<std::int64_t>(std::trunc(length)) : 0;
    return std::max<std::int64_t>(static_cast<std::int64_t>(plan_->GetCustomResources().size()), calendarDays);
}

bool TzresourcefmCtr::Ok()
{
    if (!plan_) return false;
    // Enter commits a number typed and not yet left as leaving the box does:
    // "3" becomes "Z3", never the number of work resource 3, and an existing
    // resource of that number gives its name and unit. A number already
    // committed keeps the name and unit typed since.
    if (!Number.empty() && Number.front() != u'Z') CompleteNumber();
    if (Number.empty()) {
        MessageBox(msg::ResourceNumberEmpty, msg::CaptionWarning, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::vector<Trecsource*> workResources;
    plan_->GetWorkResourceList(workResources);
    if (IndexOfResourceNumber(workResources, Gbk(Number)) >= 0) {
        MessageBox(msg::ResourceNumberUsedByWork, msg::CaptionWarning, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!IsDecimalText(platform::Utf16ToUtf8(Amount))) {
        MessageBox(msg::EnterOneNumber, u"", MB_OK);
        Amount = u"0";
        return false;
    }
    // A span that files no day would close the dialog with nothing entered.
    const std::int64_t first = FirstDay();
    const std::int64_t last = LastDay();
    // Day indexes are compared, not moments, so two dates on the same day make a valid span of one
    // day.
    if (last < first) {
        MessageBox(msg::StartBeforeEnd, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Only a span wholly outside is refused. With 30 days, -5 to 3 passes and files days 0 to 3,
    // while 30 to 35 is refused.
    if (last < 0 || first >= ProjectDays()) {
        MessageBox(msg::SpanOutsideProject, msg::CaptionHint, MB_OK | MB_ICONWARNING);
        return false;
    }
    StoreCustomResource();
    return true;
}

void TzresourcefmCtr::StoreCustomResource()
{
    if (!plan_) return;
    const std::string number = Gbk(Number);
    const std::string name = Gbk(Name);
    const std::string unit = Gbk(Unit);
    double value = 0.0;
    ParseDecimal(platform::Utf16ToUtf8(Amount), value);
    const float amount = static_cast<float>(value);
    const std::int64_t first = FirstDay();
    const std::int64_t last = LastDay();

    TCustomResourceTable table = plan_->CloneCustomResources();
    // The days the painter would give the table before the next paint.
    GrowCustomResourceTable(table, static_cast<std::int32_t>(ProjectDays()));
    // The walk covers the whole table and not just the span, because uses outside it are renamed
    // too; the amount changes only inside.
    for (std::int64_t day = 0; day < static_cast<std::int64_t>(table.size()); ++day) {
        std::unique_ptr<Trecsource>& head = table[static_cast<std::size_t>(day)];
        const bool inSpan = day >= first && day <= last;
        bool found = false;
        for (Trecsource* use = head.get(); use; use = use->GetNext()) {
            if (use->Number != number) continue;
            use->NameSpec = name;
            use->Unit = unit;
            if (inSpan) {
                use->DayAmount = amount;
                found = true;
            }
        }
        if (inSpan && !found) {
            auto use = std::make_unique<Trecsource>();
            use->Number = number;
            use->NameSpec = name;
            use->Unit = unit;
            use->DayAmount = amount;
            // The old list must move into the new node before head is replaced, or the assignment
            // would destroy it.
            use->SetNext(std::move(head));
            head = std::move(use);
        }
    }
    // The edits were made on a clone, so the plan receives the table only once it is complete.
    plan_->SetCustomResources(std::move(table));
    std::vector<std::string>& shown = plan_->GetShownResourceListRef();
    // The number may be listed from an earlier entry, so it is looked up first to avoid a
    // duplicate.
    if (std::find(shown.begin(), shown.end(), number) == shown.end()) shown.push_back(number);
}
