// The fields of the work information dialog as plain values, and the rules
// that tie them together while the planner edits: duration and finish over the
// rest days, completion and remaining days, the work types that force values.
//
// The form mirrors these values. A change the planner makes goes through one of
// the User… calls, which runs the rule of that field (and only that one);
// everything set from code goes through the plain setters, which notify nobody.
// So no rule runs another in a loop, and the rules hold without a screen.
//
// Times are day values (TDateTime). A picker that shows only hours keeps a date
// part, as the dialog's pickers do: its hours are the value minus its whole days.
#pragma once

#include "calendar/project_calendar.h"
#include "core/font_brush.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

class TWorktableFields {
public:
    explicit TWorktableFields(const TPrjCalendar& calendar = TPrjCalendar());
    void SetCalendar(const TPrjCalendar& calendar) { calendar_ = calendar; }
    const TPrjCalendar& GetCalendar() const { return calendar_; }

    // ---- the main page ----
    UnicodeString Name;
    UnicodeString DurationText = u"0"; // whole days
    TDateTime DurationHours = 0.0;     // its time of day is the hours of the duration
    TDateTime StartDate = 0.0;
    TDateTime StartTime = 0.0;
    TDateTime FinishDate = 0.0;
    TDateTime FinishTime = 23.0 / 24.0;
    UnicodeString TypeText;
    UnicodeString QuantityText = u"0";
    UnicodeString UnitText;
    UnicodeString CompletionText = u"0";
    UnicodeString RemainingText = u"-1";
    // The quantity's, the completion's or the milestone width's text when the
    // planner entered its edit.
    UnicodeString LastValidText;

    // ---- the settings page ----
    std::int32_t NamePosition = 0; // 0 to 6
    std::int32_t Placement = 0;    // 0 or 1
    bool CustomFont = false;
    TZkFont Font; // a new work's: 宋体 12 pixels, yellow
    bool CustomLineWidth = false;
    bool CustomLineColor = false;
    bool CustomLineStyle = false;
    std::int32_t LineWidthIndex = 0; // items "1" to "9"
    UnicodeString LineStyleText = u"实线";
    TColor LineColor = clYellow;
    bool MilestoneWidthChecked = false;
    UnicodeString MilestoneWidthText = u"100";
    bool OwnBarStyle = false;

    // ---- set from code, notifying nobody ----
    void SetDurationDays(double days);
    void SetStartMoment(TDateTime moment);
    // The finish of a work that starts at start and lasts days working days:
    // one second before its last working day ends.
    void SetFinishFromStart(TDateTime start, double days);
    // The completion in percent (-1: none) and the remaining days it leaves of
    // the given duration; as the completion's own rule would, without a message.
    void LoadCompletion(double ratio, double duration);

    // ---- read ----
    // Whole days plus the hours of the hour picker, cut to the whole hour.
    double GetDurationDays() const;
    // The start day plus the start picker's hours, cut to the whole hour.
    TDateTime GetStartMoment() const;
    TDateTime GetFinishMoment() const;
    // True for the types that carry no time of their own ("虚工作", "里程碑").
    bool IsTimelessType() const;

    // ---- the planner's changes: each sets the field and runs its rule ----
    void UserSetDurationText(const UnicodeString& text);
    void UserSetDurationHours(TDateTime value);
    void UserSetStartDate(TDateTime value);
    void UserSetStartTime(TDateTime value);
    void UserSetFinishDate(TDateTime value);
    void UserSetFinishTime(TDateTime value);
    void UserSetType(const UnicodeString& text);
    void UserEnterQuantity() { LastValidText = QuantityText; }
    void UserSetQuantity(const UnicodeString& text);
    void UserEscapeQuantity() { UserSetQuantity(LastValidText); }
    // Leaving the edit with a text still on its way to a number (a lone point):
    // the planner is told, and the text of entering comes back.
    void UserLeaveQuantity();
    void UserEnterCompletion() { LastValidText = CompletionText; }
    void UserSetCompletion(const UnicodeString& text);
    void UserEscapeCompletion() { UserSetCompletion(LastValidText); }
    void UserLeaveCompletion();
    void UserSetRemaining(const UnicodeString& text);
    // The milestone width's edit: false when the text was refused (the edit
    // then takes back its last change).
    bool UserSetMilestoneWidth(const UnicodeString& text);
    void UserEnterMilestoneWidth() { LastValidText = MilestoneWidthText; }
    // As UserLeaveQuantity.
    void UserLeaveMilestoneWidth();

    // The rules behind the handlers.
    void UpdateFinish();
    void ApplyFinishChange();

private:
    void CompletionChanged();
    // The remaining days for a completion in percent, into the remaining edit.
    void ShowRemainingFor(double percent, double duration);

    TPrjCalendar calendar_;
};

// The dialog's number texts: "0" for zero, the integer for whole values, else
// two decimals within the precision.
UnicodeString WorktableNumberText(double value, int precision);
// The text without leading and trailing blanks, as GBK.
std::string WorktableTrimmed(const UnicodeString& text);
// The number the trimmed text is as a whole (a sign, decimals, an exponent);
// false, with the value untouched, for any other text.
bool WorktableToNumber(const UnicodeString& text, double& value);
