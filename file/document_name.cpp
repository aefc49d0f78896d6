// The document's identity (name, saved and modified flags), the temporary copy
// written for recovery after an abnormal exit, and the hand-over of a plan read
// from a file.
#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "core/layout_stamp.h"
#include "core/record_io.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/gantt_state.h"
#include "platform/programdir.h"
#include "platform/text.h"

namespace {

constexpr char kTempCopyName[] = "~TMP";

} // namespace

bool Tpertgra::IsTemporaryCopy() const
{
    const std::size_t cut = fileName.find_last_of("\\/:");
    const std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    return name == kTempCopyName;
}

TColor Tpertgra::GetGanttTitleColor(const TPertDrawMode& mode) const
{
    const TGanttSet& set = GanttState(*ganttChart).ganttSet;
    if (mode.OutputKind == 0) return set.TitleColor;
    if (mode.IsPrinting()) return set.TitlePrintColor;
    return clWhite;
}

bool Tpertgra::SaveTempCopy()
{
    // The copy is saved under another name; the document's own name and flags
    // come back on every way out, an exception included.
    struct Restore {
        Tpertgra& plan;
        TDocumentState state;
        ~Restore() { plan.SetDocumentState(std::move(state)); }
    } restore{*this, GetDocumentState()};
    const std::string path = platform::Utf8ToGbk(platform::WritableDir()) + kTempCopyName;
    return TPertHeader(this).SaveToFile(path);
}

void Tpertgra::AdoptLoadedPlan(Tpertgra& loaded)
{
    if (&loaded == this) return;
    CopyFrom(&loaded);
    DestroyNodes();
    nodes = std::move(loaded.nodes);
    layoutstamp::Bump(); // the node list refilled
    orderedNodes = std::move(loaded.orderedNodes);
    displacements = std::move(loaded.displacements);
    nodeBackLinks.clear();
    // The selections linked works that are gone now.
    for (Tgantt* chart : {ganttChart.get(), ganttSecond.get(), ganttScreen.get()}) GanttState(*chart).ClearSelection();
    loaded.nodes.clear();
    loaded.orderedNodes.clear();
    loaded.displacements.clear();
    LinkChildPlans();
}

void Tpertgra::RebuildOlderResourceLists(bool all)
{
    if (all) UpdateWorkResLists(&resources);
    std::vector<Tpertgra*> plans{this};
    while (!plans.empty()) {
        Tpertgra* plan = plans.back();
        plans.pop_back();
        for (const auto& node : plan->nodes) {
            for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
                Tworkdata* data = w->GetWorkdata();
                if (data && (all || data->readFromOlderRecord)) {
                    if (!all) data->UpdateWorkResList(resources);
                    // The uses then come from the typed list over the work's start
                    // and duration, as the current record gives them: with their
                    // end and daily amount now, not only after a save and an open.
                    data->RebuildResourceUses(data->resourceUses);
                    data->readFromOlderRecord = false;
                }
                if (w->GetSubNetwork()) plans.push_back(w->GetSubNetwork());
            }
        }
    }
}
