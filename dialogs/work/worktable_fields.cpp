#include "dialogs/work/worktable_fields.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "platform/messagebox.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

void SayEnterNumber() { MessageBox(msg::EnterOneNumber, u"", MB_OK); }

double TimeOfDay(TDateTime value) { return value - std::floor(value); }

// What the quantity and the milestone width take while the planner types:
// digits with at most one point, and the lone point that the next digit turns
// into a number (".5" is typed point first). The whole text is judged when
// the edit is left and on OK.
bool IsDecimalWhileTyping(const UnicodeString& text) { return text == u"." || IsDecimalText(ConvertToStdString(text)); }

} // namespace

std::string WorktableTrimmed(const UnicodeString& text)
{
    std::string s = ConvertToStdString(text);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool WorktableToNumber(const UnicodeString& text, double& value)
{
    const std::string s = WorktableTrimmed(text);
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

UnicodeString WorktableNumberText(double value, int precision)
{
    return ConvertToUnicodeString(FormatNumber(value, precision, 2, false));
}

TWorktableFields::TWorktableFields(const TPrjCalendar& calendar) : TypeText(u"实工作"), calendar_(calendar)
{
    // The pickers start on today, 00时, until a start is loaded.
    StartDate = StartTime = std::floor(TZkTime().ToDateTime());
    // A new work's font, also when the planner ticks the custom font without
    // choosing one: 宋体 of 12 pixels in yellow.
    TFont& font = Font.GetFont();
    font.Name = u"宋体";
    font.SetHeight(-12);
    font.Color = clYellow;
}

void TWorktableFields::SetDurationDays(double days)
{
    const double whole = std::trunc(days);
    DurationText = ConvertToUnicodeString(IntToStdString(static_cast<std::int64_t>(whole)));
    DurationHours = std::floor(TZkTime().ToDateTime()) + (days - whole);
}

void TWorktableFields::SetStartMoment(TDateTime moment)
{
    StartDate = moment;
    StartTime = moment;
}

void TWorktableFields::SetFinishFromStart(TDateTime start, double days)
{
    const TDateTime finish = calendar_.GetFinishDate(calendar_.DateToOffset(start, false), days, true);
    FinishDate = finish;
    FinishTime = finish;
}

void TWorktableFields::LoadCompletion(double ratio, double duration)
{
    CompletionText = WorktableNumberText(ratio * 100.0, 6);
    CompletionChanged();
    const double r = ratio < 0.0 ? 0.0 : ratio;
    RemainingText = WorktableNumberText(duration - duration * r, 6);
}

double TWorktableFields::GetDurationDays() const
{
    const std::string text = ConvertToStdString(DurationText);
    double days = 0.0;
    // A pasted "2.5" is no whole number: its whole days count, the hours come
    // from the hour picker alone.
    if (ParseDecimal(text, days)) days = std::trunc(days);
    else days = 0.0;
    return days + TZkTime::TruncateTime(TimeOfDay(DurationHours), 3);
}

TDateTime TWorktableFields::GetStartMoment() const
{
    return TZkTime::TruncateTime(std::floor(StartDate) + TimeOfDay(StartTime), 3);
}

TDateTime TWorktableFields::GetFinishMoment() const { return std::floor(FinishDate) + TimeOfDay(FinishTime); }

bool TWorktableFields::IsTimelessType() const { return TypeText == u"虚工作" || TypeText == u"里程碑"; }

void TWorktableFields::UpdateFinish()
{
    if (IsTimelessType()) {
        SetDurationDays(0.0);
        return;
    }
    if (DurationText.empty()) SetDurationDays(0.0);
    else if (!IsDecimalText(ConvertToStdString(DurationText))) {
        SayEnterNumber();
        SetDurationDays(10.0);
    }
    SetFinishFromStart(GetStartMoment(), GetDurationDays());
}

void TWorktableFields::ApplyFinishChange()
{
    const TDateTime s = GetStartMoment();
    const TDateTime e = GetFinishMoment() + kSecond;
    double days = 0.0;
    if (s < e) days = calendar_.DateToOffset(e, false) - calendar_.DateToOffset(s, false);
    if (e < s || days < 0.0) {
        SetFinishFromStart(s, GetDurationDays());
        MessageBox(msg::FinishBeforeStart, u"", MB_OK);
        return;
    }
    // The picked finish lies on whole seconds; so does the duration it gives.
    SetDurationDays(std::round(days * 86400.0) / 86400.0);
}

void TWorktableFields::UserSetDurationText(const UnicodeString& text)
{
    DurationText = text;
    UpdateFinish();
}

void TWorktableFields::UserSetDurationHours(TDateTime value)
{
    DurationHours = value;
    UpdateFinish();
}

void TWorktableFields::UserSetStartDate(TDateTime value)
{
    StartDate = value;
    UpdateFinish();
}

void TWorktableFields::UserSetStartTime(TDateTime value)
{
    StartTime = value;
    UpdateFinish();
}

void TWorktableFields::UserSetFinishDate(TDateTime value)
{
    FinishDate = value;
    ApplyFinishChange();
}

void TWorktableFields::UserSetFinishTime(TDateTime value)
{
    FinishTime = value;
    ApplyFinishChange();
}

void TWorktableFields::UserSetType(const UnicodeString& text)
{
    TypeText = text;
    if (IsTimelessType()) SetDurationDays(0.0);
}

void TWorktableFields::UserSetQuantity(const UnicodeString& text)
{
    QuantityText = text;
    if (IsTimelessType()) {
        QuantityText = u"0";
        return;
    }
    if (QuantityText.empty()) QuantityText = u"0";
    else if (!IsDecimalWhileTyping(QuantityText)) {
        SayEnterNumber();
        QuantityText = LastValidText;
    }
}

void TWorktableFields::UserLeaveQuantity()
{
    if (IsDecimalText(ConvertToStdString(QuantityText))) return;
    SayEnterNumber();
    QuantityText = LastValidText;
}

void TWorktableFields::UserSetCompletion(const UnicodeString& text)
{
    CompletionText = text;
    CompletionChanged();
}

void TWorktableFields::CompletionChanged()
{
    if (IsTimelessType()) {
        CompletionText = u"0";
        return;
    }
    const std::string text = WorktableTrimmed(CompletionText);
    if (text.empty() || text == "-") return; // still being typed
    double percent = 0.0;
    const bool isNumber = WorktableToNumber(CompletionText, percent);
    if (!isNumber || percent > 100.0) {
        MessageBox(isNumber ? msg::CompletionAbove100 : msg::EnterOneNumber, u"", MB_OK);
        // The restored text is itself a change and runs this rule; a restored
        // text that is no better ends here instead of asking again.
        if (LastValidText == CompletionText) return;
        CompletionText = LastValidText;
        CompletionChanged();
        return;
    }
    ShowRemainingFor(percent, GetDurationDays());
}

void TWorktableFields::ShowRemainingFor(double percent, double duration)
{
    const double r = percent < 0.0 ? 0.0 : percent * 0.01;
    RemainingText = WorktableNumberText(duration - duration * r, 6);
}

void TWorktableFields::UserLeaveCompletion()
{
    const std::string text = WorktableTrimmed(CompletionText);
    if (!text.empty() && text != "-") return;
    CompletionText = u"-1";
    CompletionChanged();
}

void TWorktableFields::UserSetRemaining(const UnicodeString& text)
{
    RemainingText = text;
    double remaining = 0.0;
    if (!ParseDecimal(ConvertToStdString(RemainingText), remaining)) return;
    const double d = GetDurationDays();
    // Without a duration no share of it remains: the completion stays as it is.
    if (d <= 0.0) return;
    double c = (d - remaining) / d;
    if (c > 1.0) c = 1.0;
    if (c <= 0.0) c = -0.01;
    CompletionText = WorktableNumberText(c * 100.0, 8);
}

bool TWorktableFields::UserSetMilestoneWidth(const UnicodeString& text)
{
    const UnicodeString shown = text.empty() ? UnicodeString(u"0") : text;
    if (!IsDecimalWhileTyping(shown)) {
        SayEnterNumber();
        return false;
    }
    MilestoneWidthText = shown;
    return true;
}

void TWorktableFields::UserLeaveMilestoneWidth()
{
    if (IsDecimalText(ConvertToStdString(MilestoneWidthText))) return;
    SayEnterNumber();
    MilestoneWidthText = LastValidText;
}
