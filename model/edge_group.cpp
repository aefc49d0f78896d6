// The group of a work (its number and name in the Gantt columns), set alone,
// down its child plan, or from the text of a custom information item.
#include "model/edge.h"

#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/text.h"
#include "styles/show_data.h"

void Tedge::SetGroup(std::int32_t number, const std::string& name, bool withChildPlan)
{
    workdata_->groupNumber = number;
    workdata_->groupName = name;
    if (!withChildPlan || !GetSubNetwork()) return;
    std::vector<Tedge*> works;
    GetSubNetwork()->GetWorks(works);
    for (Tedge* w : works) w->SetGroup(number, name, withChildPlan);
}

void Tedge::SetGroupByCustomInfo(std::int32_t index, const std::vector<UnicodeString>& values, bool withChildPlan)
{
    // Values typed with blanks around them name the same group as without.
    const UnicodeString text = platform::Trim(workdata_->GetCustomInfo(index).GetText());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (platform::Trim(values[i]) == text) {
            SetGroup(static_cast<std::int32_t>(i + 1), std::string(), withChildPlan);
            return;
        }
    }
}

void Tedge::MoveTimeDataLabel(std::int32_t dx, std::int32_t dy)
{
    labelOffsetX_ += dx;
    labelOffsetY_ += dy;
}
