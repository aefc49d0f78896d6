/*
 * Builds a flow line from the selected chain of works. Ok() checks the selection and both numbers
 * before it changes the plan, appends the section copies to form the first layer, then generates
 * each further layer from the one before it and the first. Name suffixes are added along the way,
 * and one recalculation at the end covers the whole build.
 */
#include "dialogs/work/flow_line_ctr.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/cursor.h"
#include "platform/messagebox.h"

#include <cstdlib>
#include <string>

namespace {

// The hourglass while the network is built; restored however the build ends.
class TBusyCursor {
public:
    TBusyCursor() : saved_(platform::GetScreenCursor()) { platform::SetScreenCursor(crHourGlass); }
    ~TBusyCursor() { platform::SetScreenCursor(saved_); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    int saved_;
};

bool CheckDigits(const std::string& text)
{
    if (IsAllDigits(text)) return true;
    MessageBox(msg::EnterPositiveInteger, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

std::vector<Tedge*> TliushuisetfmCtr::SelectedChain(Tpertgra& plan)
{
    std::vector<Tedge*> works = Tpertgra::SortWorksByStart(plan.GetSelectedWorks());
    if (works.size() < 2) return {};
    const Tpertgra chain(works);
    if (!chain.IsSingleChain()) {
        MessageBox(msg::CannotMakeFlowLine, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return {};
    }
    return works;
}

bool TliushuisetfmCtr::Ok()
{
    if (!plan_) return false;
    const std::vector<Tedge*> selected = SelectedChain(*plan_);
    if (selected.empty()) return false;
    const std::string layersText = ConvertToStdString(LayersText);
    const std::string sectionsText = ConvertToStdString(SectionsText);
    // The layers are checked first, and a refusal there skips the sections, so one click gives one
    // warning at most.
    if (!CheckDigits(layersText) || !CheckDigits(sectionsText)) return false;
    // Every section copy is made from the chain as selected, before any
    // name is changed.
    const Tpertgra chain(selected);
    // Set only after the checks, so that their message boxes appear under the normal cursor.
    const TBusyCursor busy;

    // Two digits at most, so the numbers fit.
    const int sections = std::abs(std::atoi(sectionsText.c_str()));
    // A count of 0 builds the same as 1, since the loops start at 1 and the last layer needs more
    // than one.
    const int layers = std::abs(std::atoi(layersText.c_str()));
    std::vector<Tedge*> first = selected;
    if (sections > 1 && Naming) Tpertgra::AppendWorkNameSuffix(first, "1");
    for (int i = 1; i < sections; ++i) {
        const Tedge* last = first.back();
        const std::vector<Tedge*> copy =
            plan_->InsertPlanAtNode(last->GetEndNode(), static_cast<std::int32_t>(last->GetRow()), &chain);
        if (Naming) Tpertgra::AppendWorkNameSuffix(copy, std::to_string(i + 1));
        // The first layer is the selected chain and its section copies only:
        // works of the plan the planner did not select stay as they are.
        first.insert(first.end(), copy.begin(), copy.end());
        // Keeps back() the latest-starting work, at whose end node the next section is inserted.
        first = Tpertgra::SortWorksByStart(first);
    }

    auto rowFor = [this](const std::vector<Tedge*>& previous) {
        return Direction == 0 ? 0 : static_cast<std::int32_t>(previous.front()->GetRow() + 1.0);
    };
    std::vector<Tedge*> layer = first;
    // Stops before the last layer, which is generated below with a different final argument: for 9
    // layers this makes 2 to 8.
    for (int j = 1; j < layers - 1 && !layer.empty(); ++j) {
        layer = plan_->GenerateFlowLine(layer, first, rowFor(layer), true);
        // With several sections the minus sign serves as the separator: the second layer adds
        // "-2", with one section just "2".
        if (Naming) Tpertgra::AppendWorkNameSuffix(layer, std::to_string(sections <= 1 ? j + 1 : -(j + 1)));
    }
    if (layers > 1 && !layer.empty()) {
        layer = plan_->GenerateFlowLine(layer, first, rowFor(layer), false);
        if (Naming) {
            Tpertgra::AppendWorkNameSuffix(layer, std::to_string(sections > 1 ? -layers : layers));
            // The first layer is named last because every GenerateFlowLine call above takes it as
            // input, and until then its names carry no layer number.
            Tpertgra::AppendWorkNameSuffix(first, sections > 1 ? "-1" : "1");
        }
    }
    plan_->ClearSelection();
    plan_->RenumberRecalculateAndRefresh(TPertDrawMode());
    return true;
}
