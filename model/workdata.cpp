#include "model/workdata.h"

#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "model/work_kinds.h"

namespace {

constexpr char SolidLine[] = "\xca\xb5\xcf\xdf"; // 实线
constexpr char DefaultFontName[] = "\xcb\xce\xcc\xe5"; // 宋体

bool Same8(double a, double b) { return IsSameValue(a, b, 8); }

} // namespace

Tworkdata::Tworkdata() { SetDefaults(); }

Tworkdata::Tworkdata(const Tworkdata& source) { Assign(source); }

Tworkdata& Tworkdata::operator=(const Tworkdata& source)
{
    if (this != &source) Assign(source);
    return *this;
}

Tworkdata::~Tworkdata() = default;

void Tworkdata::SetDefaults()
{
    groupNumber = 0;
    quantity = 0.0;
    critical = false;
    captionText.clear();
    name.clear();
    SetDuration(0.0);
    type = workkind::Real;
    earliestStart = 0.0;
    latestStart = 0.0;
    SetStart(0.0);
    font.SetFont(DefaultFontName, 9, clYellow);
    customFont = false;
    customLineWidth = false;
    customLineColor = false;
    customLineStyle = false;
    milestoneWidth = -100.0;
    ownBarStyleFlag = 0;
    lineWidth = 1;
    lineColor = clYellow;
    lineStyle = SolidLine;
    placement = 0;
    namePosition = 0;
    workNumber = 0;
    completionRatio = -0.01;
}

void Tworkdata::Assign(const Tworkdata& s)
{
    if (this == &s) return;
    SetDuration(s.duration);
    earliestStart = s.earliestStart;
    latestStart = s.latestStart;
    SetStart(s.start);
    critical = s.critical;
    type = s.type;
    captionText = s.captionText;
    groupNumber = s.groupNumber;
    name = s.name;
    font.Assign(s.font);
    customFont = s.customFont;
    customLineWidth = s.customLineWidth;
    customLineStyle = s.customLineStyle;
    customLineColor = s.customLineColor;
    milestoneWidth = s.milestoneWidth;
    lineWidth = s.lineWidth;
    lineColor = s.lineColor;
    lineStyle = s.lineStyle;
    ownBarStyleFlag = s.ownBarStyleFlag;
    placement = s.placement;
    namePosition = s.namePosition;
    groupName = s.groupName;
    quantity = s.quantity;
    quantityUnit = s.quantityUnit;
    budgetCategory = s.budgetCategory;
    spareText = s.spareText;
    workNumber = s.workNumber;
    completionRatio = s.completionRatio;
}

bool Tworkdata::IsEqual(const Tworkdata* other) const
{
    if (!other) return false;
    const Tworkdata& o = *other;
    if (captionText != o.captionText || groupNumber != o.groupNumber || name != o.name) return false;
    if (!font.IsEqual(o.font)) return false;
    if (customFont != o.customFont || customLineWidth != o.customLineWidth || customLineStyle != o.customLineStyle ||
        customLineColor != o.customLineColor)
        return false;
    if (!Same8(milestoneWidth, o.milestoneWidth)) return false;
    if (lineWidth != o.lineWidth || lineColor != o.lineColor || lineStyle != o.lineStyle ||
        ownBarStyleFlag != o.ownBarStyleFlag)
        return false;
    if (placement != o.placement || namePosition != o.namePosition) return false;
    if (!Same8(duration, o.duration) || type != o.type) return false;
    if (!(earliestStart == o.earliestStart) || !(latestStart == o.latestStart)) return false;
    if (!Same8(start, o.start) || critical != o.critical) return false;
    if (groupName != o.groupName || !Same8(quantity, o.quantity) || quantityUnit != o.quantityUnit ||
        budgetCategory != o.budgetCategory || spareText != o.spareText || workNumber != o.workNumber ||
        !Same8(completionRatio, o.completionRatio))
        return false;
    return true;
}

std::unique_ptr<Tworkdata> Tworkdata::Clone() const
{
    auto copy = std::make_unique<Tworkdata>();
    copy->Assign(*this);
    return copy;
}

TDateTime Tworkdata::GetStartDate(const TPrjCalendar* calendar, std::int32_t mode) const
{
    return calendar->OffsetToDate(start, mode);
}

void Tworkdata::SetDummy(std::int32_t flag)
{
    if (flag == 0) type = workkind::Real;
    else if (flag == 1) type = workkind::Dummy;
}
