// The texts a work shows in the Gantt table and around its bar: one text per
// data item, in the number and date formats of the table, the prefix of the
// name cell, and the joined bar texts.
#include "model/edge.h"

#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "gantt/cell_text.h"
#include "gantt/gantt_cell.h"
#include "model/cell_prefix.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "styles/show_data.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kNameKind = 3;
constexpr int kDurationKind = 5;
constexpr int kResourceTotalKind = -2;
constexpr int kResourceDailyKind = -3;

// A number that is 0 to its precision shows as an empty quantity cell.
std::string QuantityText(double quantity, const std::string& unit)
{
    std::string text = FormatNumber(quantity, 20, 2, false);
    if (text == "0") return {};
    if (!unit.empty()) text += "(" + unit + ")";
    return text;
}

// The text of a date in a format. A plan's works start and finish on far fewer
// days than it has works, and formatting is the dearest part of a cell text, so
// the last text of each slot of a small table is kept; formatting depends on
// nothing but the day and the format.
const std::string& DateTextOf(double day, int kind)
{
    struct Entry {
        std::uint64_t bits = 0;
        int kind = 0;
        bool used = false;
        std::string text;
    };
    constexpr std::size_t kSlots = 1024;
    thread_local std::array<Entry, kSlots> table;
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof day);
    std::memcpy(&bits, &day, sizeof bits);
    const std::uint64_t mixed = bits * 0x9E3779B97F4A7C15ull; // one slot per day, whatever the format
    Entry& e = table[static_cast<std::size_t>(mixed >> 54) % kSlots];
    if (!e.used || e.bits != bits || e.kind != kind) {
        e.text = FormatDateTimeAsDate(day, kind);
        e.bits = bits;
        e.kind = kind;
        e.used = true;
    }
    return e.text;
}

} // namespace

std::string Tedge::GetGroupName() const { return workdata_ ? workdata_->groupName : std::string(); }

std::string Tedge::GetCellText(int index, int kind, const TGanttCell* parentCell, const TPrjCalendar& calendar) const
{
    // The texts made from one number and a format have their one maker.
    TCellTextKey key;
    if (GanttCellTextKey(*this, kind, parentCell, calendar, key)) {
        std::string scratch;
        return std::string(GanttCellTextOfKey(key, scratch));
    }
    const Tworkdata* data = workdata_.get();
    switch (kind) {
    case 1: return GetGroupName();
    case 2: {
        // A child work's number continues its parent's: 3.1, 3.1.2 ...
        const std::string number = IntToStdString(GetWorkNumber());
        return parentCell ? parentCell->GetText() + "." + number : number;
    }
    case kNameKind: return data ? data->GetName() : std::string();
    case 4: return data ? QuantityText(data->GetQuantity(), data->quantityUnit) : std::string();
    case -1: {
        if (!data) return {};
        std::string text;
        for (const std::string& t : data->GetCustomInfo(index).Texts) text += t;
        return text;
    }
    case kResourceTotalKind:
    case kResourceDailyKind: {
        if (!data) return {};
        const double v = workdata_->GetResourceCellValue(IntToStdString(index), kind);
        return v > 0 ? FormatGeneralNumber(v, 6) : std::string();
    }
    default: return {};
    }
}

std::string_view GanttCellTextView(const Tedge& work, int index, int kind, const TGanttCell* parentCell,
                                   const TPrjCalendar& calendar, std::string& scratch)
{
    // The same texts as Tedge::GetCellText gives, without the copies.
    if (kind == kNameKind) {
        const Tworkdata* data = work.GetWorkdata();
        return data ? std::string_view(data->name) : std::string_view();
    }
    TCellTextKey key;
    if (GanttCellTextKey(work, kind, parentCell, calendar, key)) return GanttCellTextOfKey(key, scratch);
    scratch = work.GetCellText(index, kind, parentCell, calendar);
    return scratch;
}

namespace {

std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Dates by seconds (start and finish) and by day (the early and late dates).
constexpr int kStartKind = 6;
constexpr int kFinishKind = 7;

} // namespace

bool GanttCellTextKey(const Tedge& work, int kind, const TGanttCell* parentCell, const TPrjCalendar& calendar,
                      TCellTextKey& key)
{
    const Tworkdata* data = work.GetWorkdata();
    key.kind = kind;
    key.format = 0;
    switch (kind) {
    case 0: key.value = static_cast<std::uint32_t>(data ? data->groupNumber : 0); return true;
    case 2:
        // A child work's number continues its parent cell's text.
        if (parentCell) return false;
        key.value = static_cast<std::uint32_t>(work.GetWorkNumber());
        return true;
    case kDurationKind: key.value = BitsOf(work.GetDurationInRange(calendar)); return true;
    case kStartKind:
        key.format = calendar.GetDateFormatKind();
        key.value = static_cast<std::uint32_t>(work.GetStartSeconds(calendar, TPrjCalendar::ModeStart));
        return true;
    case kFinishKind:
        key.format = calendar.GetDateFormatKind();
        key.value = static_cast<std::uint32_t>(work.GetFinishSeconds(calendar, true, TPrjCalendar::ModeFinish));
        return true;
    case 8:
    case 9:
    case 10:
    case 11: {
        key.format = calendar.GetDateFormatKind();
        const TDateTime day = kind == 8    ? work.GetEarliestStartDate(calendar)
                              : kind == 9  ? work.GetLatestStartDate(calendar)
                              : kind == 10 ? work.GetEarliestFinishDate(calendar)
                                           : work.GetLatestFinishDate(calendar);
        key.value = BitsOf(day);
        return true;
    }
    case 12: key.value = BitsOf(work.GetTotalFloat()); return true;
    case 13: key.value = BitsOf(work.GetFreeFloat()); return true;
    default: return false;
    }
}

std::string_view GanttCellTextOfKey(const TCellTextKey& key, std::string& scratch)
{
    switch (key.kind) {
    case 0:
    case 2: scratch = IntToStdString(static_cast<std::int32_t>(static_cast<std::uint32_t>(key.value))); return scratch;
    case kDurationKind: scratch = FormatNumber(DoubleOf(key.value), 8, 2, false); return scratch;
    case kStartKind:
    case kFinishKind:
        return DateTextOf(TimeValueToDateTime(static_cast<std::int32_t>(static_cast<std::uint32_t>(key.value))),
                          key.format);
    case 8:
    case 9:
    case 10:
    case 11: return DateTextOf(DoubleOf(key.value), key.format);
    default: scratch = FormatNumber(DoubleOf(key.value), 4, 2, false); return scratch;
    }
}

void Tedge::BuildNameCellPrefix(int kind, TCellPrefix& prefix, const TGanttCell* parentCell) const
{
    if (kind != kNameKind) return;
    const std::string parentText = parentCell ? parentCell->Prefix.Text : std::string();
    if (GetSubNetwork()) prefix.Kind = GetExpanded() == 1 ? TCellPrefix::kExpanded : TCellPrefix::kCollapsed;
    // Two blanks more per outline level.
    prefix.SetText(parentCell ? "  " : "");
    prefix.PrependText(parentText);
    prefix.Shown = true;
}

UnicodeString Tedge::GetBarListText(const std::vector<TGanttShowData>& items, const TGanttCell* parentCell,
                                    const Tpertgra& plan) const
{
    const TPrjCalendar calendar = plan.GetCalendar();
    UnicodeString result;
    for (const TGanttShowData& item : items) {
        UnicodeString t = ConvertToUnicodeString(GetCellText(item.Index, item.DataKind, parentCell, calendar));
        if (item.DataKind == kDurationKind) t += u"天";
        if ((item.DataKind == kResourceTotalKind || item.DataKind == kResourceDailyKind) && workdata_)
            t += workdata_->GetResourceUseText(item.Index);
        if (t.empty()) continue;
        if (!result.empty()) result += u",";
        result += t;
    }
    return result;
}

double Tedge::GetBarTextHeight(const std::vector<TGanttShowData>& items, const TPertDrawMode& drawMode) const
{
    if (items.empty() || !drawMode.Canvas) return 0.0;
    double x = 0.0;
    double y = drawMode.Canvas->TextHeight(u"条形图文字");
    drawMode.UnscalePoint(x, y);
    return y;
}
