/*
 * Builds, copies and compares the data of one work, and manages its own bar style and custom
 * information values. Duration and start are changed through their setters, which move the
 * schedule stamps that tell others the schedule has changed. Font and bar style are stored only
 * when they differ from a shared default, so reading them goes through Get and changing them
 * through Edit. Bar style and the flag that says whether the work uses it are kept apart.
 */
#include "model/workdata.h"

#include "core/number_format.h"
#include "model/work_kinds.h"

namespace {

constexpr char SolidLine[] = "\xca\xb5\xcf\xdf"; // 实线

bool Same8(double a, double b) { return IsSameValue(a, b, 8); }

} // namespace

Tworkdata::Tworkdata() { SetDefaults(); }

// One object, built on the first call and shared by the works that hold no font of their own,
// hence the const reference.
const TZkFont& Tworkdata::DefaultFont()
{
    static const TZkFont font = [] {
        TZkFont f;
        f.SetFont(UnicodeString(u"宋体"), 9, clYellow);
        return f;
    }();
    return font;
}

// Member by member: the same as Assign into a new work data, without first
// building the defaults it would overwrite.
Tworkdata::Tworkdata(const Tworkdata& source) = default;

// Unlike the copy constructor, assignment goes through Assign and its setters, so overwriting the
// data of a held work moves the stamps.
Tworkdata& Tworkdata::operator=(const Tworkdata& source)
{
    if (this != &source) Assign(source);
    return *this;
}

Tworkdata::~Tworkdata() = default;

// Resets scalars, name, type, caption and font. The resource lists, custom information, group name
// and the stored bar style stay as they are; only the flag of the bar style is cleared.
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
    // Name, size and colour only: the rest of a font set before stays.
    if (font.HoldsCopy()) {
        font.Edit().SetFont(UnicodeString(u"宋体"), 9, clYellow);
        font.Settle();
    }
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
    // GetProgressPoint multiplies the duration by this, so a work with start 5 and duration 10 and
    // no ratio set yields 4.9, just before its start.
    completionRatio = -0.01;
}

// Copies every stored field but not the held mark, which belongs to the object and not to its
// values. A field added to the class must be added here and in IsEqual by hand.
void Tworkdata::Assign(const Tworkdata& s)
{
    if (this == &s) return;
    // The setter moves the stamp only when a work holds this data, while SetStart below moves the
    // time stamp in either case.
    SetDuration(s.duration);
    earliestStart = s.earliestStart;
    latestStart = s.latestStart;
    SetStart(s.start);
    critical = s.critical;
    type = s.type;
    captionText = s.captionText;
    groupNumber = s.groupNumber;
    name = s.name;
    font = s.font;
    customFont = s.customFont;
    customLineWidth = s.customLineWidth;
    customLineStyle = s.customLineStyle;
    customLineColor = s.customLineColor;
    milestoneWidth = s.milestoneWidth;
    lineWidth = s.lineWidth;
    lineColor = s.lineColor;
    lineStyle = s.lineStyle;
    ownBarStyleFlag = s.ownBarStyleFlag;
    ownBarStyle = s.ownBarStyle;
    placement = s.placement;
    namePosition = s.namePosition;
    // Emptying the list first is possible only because self-assignment has already returned;
    // otherwise the source would be cleared with it.
    resourceUses.clear();
    resourceUses.reserve(s.resourceUses.size());
    for (const Trecsource& use : s.resourceUses) {
        resourceUses.emplace_back();
        resourceUses.back().Assign(&use);
    }
    groupName = s.groupName;
    quantity = s.quantity;
    quantityUnit = s.quantityUnit;
    budgetCategory = s.budgetCategory;
    spareText = s.spareText;
    workNumber = s.workNumber;
    completionRatio = s.completionRatio;
    AssignShowDataList(customInfo, s.customInfo);
    resList = s.resList;
    readFromOlderRecord = s.readFromOlderRecord;
}

// Null compares unequal. The held mark and readFromOlderRecord are left out, so data read from an
// old record can equal data read from a new one.
bool Tworkdata::IsEqual(const Tworkdata* other) const
{
    if (!other) return false;
    const Tworkdata& o = *other;
    if (captionText != o.captionText || groupNumber != o.groupNumber || name != o.name) return false;
    if (!font.Get().IsEqual(o.font.Get())) return false;
    if (customFont != o.customFont || customLineWidth != o.customLineWidth || customLineStyle != o.customLineStyle ||
        customLineColor != o.customLineColor)
        return false;
    if (!Same8(milestoneWidth, o.milestoneWidth)) return false;
    if (lineWidth != o.lineWidth || lineColor != o.lineColor || lineStyle != o.lineStyle ||
        ownBarStyleFlag != o.ownBarStyleFlag)
        return false;
    if (!ownBarStyle.IsEqual(o.ownBarStyle)) return false;
    if (placement != o.placement || namePosition != o.namePosition) return false;
    if (!Same8(duration, o.duration) || type != o.type) return false;
    // These two are compared exactly, while duration and start go through Same8.
    if (!(earliestStart == o.earliestStart) || !(latestStart == o.latestStart)) return false;
    if (!Same8(start, o.start) || critical != o.critical) return false;
    // Sizes must match before the loop indexes both lists. Uses are compared by position, so the
    // same uses in another order count as different.
    if (resourceUses.size() != o.resourceUses.size()) return false;
    for (std::size_t i = 0; i < resourceUses.size(); ++i)
        if (!resourceUses[i].IsEqual(&o.resourceUses[i])) return false;
    if (groupName != o.groupName || !Same8(quantity, o.quantity) || quantityUnit != o.quantityUnit ||
        budgetCategory != o.budgetCategory || spareText != o.spareText || workNumber != o.workNumber ||
        !Same8(completionRatio, o.completionRatio))
        return false;
    if (!IsEqualShowDataList(customInfo, o.customInfo)) return false;
    return resList.IsEqual(o.resList);
}

TOwnBarStyle::TOwnBarStyle(const TOwnBarStyle& other)
    : style_(other.style_ ? std::make_unique<TGanttgraStyle>(*other.style_) : nullptr)
{
}

// An empty source frees the style held here, an existing style is overwritten in place, and a new
// one is allocated only when this side has none.
TOwnBarStyle& TOwnBarStyle::operator=(const TOwnBarStyle& other)
{
    if (this == &other) return *this;
    if (!other.style_) style_.reset();
    else if (style_) *style_ = *other.style_;
    else style_ = std::make_unique<TGanttgraStyle>(*other.style_);
    return *this;
}

// The reference may be to the shared default. One taken before the first Edit keeps showing the
// default, not the style that Edit creates.
const TGanttgraStyle& TOwnBarStyle::Get() const
{
    static const TGanttgraStyle defaultStyle;
    return style_ ? *style_ : defaultStyle;
}

namespace {

// Every field exactly as a new style has it. The size check makes a new field
// of the style show up here, where it must be compared too.
bool IsExactlyDefault(const TGanttgraStyle& s)
{
    static_assert(sizeof(TGanttgraStyle) == 208, "compare the new field of TGanttgraStyle here");
    static const TGanttgraStyle d;
    return s.Flag == d.Flag && s.FillStyle == d.FillStyle && s.PenStyle == d.PenStyle && s.Height == d.Height &&
           s.Color == d.Color && s.PrintColor == d.PrintColor && s.TextColor == d.TextColor &&
           s.TextPrintColor == d.TextPrintColor && s.Font.GetFont() == d.Font.GetFont() && s.LeftTexts.empty() &&
           s.AboveTexts.empty() && s.RightTexts.empty() && s.BelowTexts.empty() && s.InsideTexts.empty();
}

} // namespace

// Edit guarantees an object to read into, so style_ can be dereferenced afterwards. Dropping a
// default style changes no answer of Get, but references from an earlier Edit end here.
void TOwnBarStyle::LoadFromFile(int handle)
{
    Edit().LoadFromFile(handle);
    if (IsExactlyDefault(*style_)) style_.reset();
}

TGanttgraStyle& TOwnBarStyle::Edit()
{
    if (!style_) style_ = std::make_unique<TGanttgraStyle>();
    return *style_;
}

std::unique_ptr<Tworkdata> Tworkdata::Clone() const { return std::make_unique<Tworkdata>(*this); }

void Tworkdata::SetDummy(std::int32_t flag)
{
    if (flag == 0) type = workkind::Real;
    else if (flag == 1) type = workkind::Dummy;
}

// ---- own bar style and custom information ----

void Tworkdata::SetOwnBarStyle(bool flag, const TGanttgraStyle& style)
{
    // The style is stored even when the flag is false, so HasOwnBarStyle has to be asked before
    // the style is used.
    ownBarStyleFlag = flag ? 1 : 0;
    ownBarStyle.Assign(style);
}

// Items of another data kind are passed over even if their index matches. When nothing fits, a
// fresh item with this index is returned, so the result does not tell whether a value was stored.
TGanttShowData Tworkdata::GetCustomInfo(std::int32_t index) const
{
    for (const TGanttShowData& item : customInfo)
        if (item.Index == index && item.DataKind == -1) return item;
    return TGanttShowData(index, -1);
}

void Tworkdata::SetCustomInfoList(const TShowDataList& list)
{
    if (&list != &customInfo) customInfo = list;
}

std::int32_t Tworkdata::RemoveCustomInfo(std::int32_t index) { return RemoveCustomInfoItem(customInfo, index) ? 1 : 0; }
