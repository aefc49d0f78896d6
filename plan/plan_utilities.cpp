// Small services of the plan shared by several views: the project's finish and
// spans of working days through the calendar.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"

// The project's end is used as a length in working days, counted from the start date.
TDateTime Tpertgra::GetProjectFinishDate() const
{
    return GetSpanFinishDate(SecondsToDateTime(GetProjectStart()), GetProjectEnd(false));
}

std::int32_t Tpertgra::GetProjectFinishSeconds() const { return DateTimeToSeconds(GetProjectFinishDate()); }

// The calendar counts from an offset, not a date, so the start is converted first and the working
// days are then laid on from there.
TDateTime Tpertgra::GetSpanFinishDate(TDateTime date, double workingDays) const
{
    const TPrjCalendar calendar = GetCalendar();
    return calendar.GetFinishDate(calendar.DateToOffset(date, false), workingDays, true);
}

double Tpertgra::GetDaysBetween(TDateTime a, TDateTime b) const
{
    // Equal or reversed dates give 0, not a negative span.
    if (!(a < b)) return 0.0;
    const TPrjCalendar calendar = GetCalendar();
    return calendar.DateToOffset(b, false) - calendar.DateToOffset(a, false);
}

// ---- helpers over nodes, works and titles ----

#include "core/number_format.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/plan_utilities.h"
#include "platform/canvas.h"

// Times that agree to the given precision are settled by links. If only a has no incoming works,
// or only b has no leaving ones, a comes first just when one of its works ends directly at b;
// longer paths are not followed.
bool VertexTimeBefore(const Tvertex* a, const Tvertex* b)
{
    if (!IsSameValue(a->GetTime(), b->GetTime(), 8)) return a->GetTime() < b->GetTime();
    auto leadsTo = [&] {
        for (const Tedge* w = a->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetEndNode() == b) return true;
        return false;
    };
    if (a->GetInDegree() == 0 && b->GetInDegree() != 0) return leadsTo();
    if (a->GetFirstWork() && !b->GetFirstWork()) return leadsTo();
    return true;
}

// The strict comparison keeps the first of equally early nodes; an empty list gives null.
Tvertex* FindEarliestVertex(const std::vector<Tvertex*>& list)
{
    Tvertex* best = nullptr;
    for (Tvertex* v : list)
        if (!best || v->GetTime() < best->GetTime()) best = v;
    return best;
}

// Times 3, 8, 8 give the first of the two 8s, and an empty list gives null.
Tvertex* FindLatestVertex(const std::vector<Tvertex*>& list)
{
    Tvertex* best = nullptr;
    for (Tvertex* v : list)
        if (!best || v->GetTime() > best->GetTime()) best = v;
    return best;
}

// The name is converted once, ahead of the loop, and must match in full; other works keep their
// number.
void SetWorksGroupNumber(const std::vector<Tedge*>& works, const UnicodeString& text, int number)
{
    const std::string name = ConvertToStdString(text);
    for (Tedge* w : works)
        if (w->GetWorkdata()->groupName.str() == name) w->GetWorkdata()->groupNumber = number;
}

// Only whole names are replaced: renaming A leaves a group AB alone.
void ReplaceWorksGroupName(const std::vector<Tedge*>& works, const UnicodeString& oldName, const UnicodeString& newName)
{
    const std::string from = ConvertToStdString(oldName);
    const std::string to = ConvertToStdString(newName);
    for (Tedge* w : works)
        if (w->GetWorkdata()->groupName.str() == from) w->GetWorkdata()->groupName = to;
}

// Cuts from the end, so the pieces are appended last first, after whatever lines already holds:
// a\b\c adds c, b, a. The height is measured once, on the uncut text, and is 0 without a canvas.
// Text without a backslash returns one height; otherwise the sum is one height more than the
// pieces, four for these three.
double SplitTextAtBackslashes(const std::string& text, std::vector<UnicodeString>& lines, const TPertDrawMode& mode)
{
    UnicodeString rest = ConvertToUnicodeString(text);
    const double h = mode.Canvas ? mode.Canvas->TextHeight(rest) : 0.0;
    std::size_t cut = rest.rfind(u'\\');
    if (cut == UnicodeString::npos) {
        lines.push_back(rest);
        return h;
    }
    double total = h;
    for (; cut != UnicodeString::npos; cut = rest.rfind(u'\\')) {
        lines.push_back(rest.substr(cut + 1));
        total += h;
        // Drops the piece together with its backslash, so the next search finds the one before it
        // and the loop ends.
        rest.erase(cut);
    }
    // What stood before the first backslash, which is empty if the text begins with one.
    lines.push_back(rest);
    return total + h;
}
