/*
 * Carries resources between works and an editing grid. SelectWork loads the chosen work's list
 * into grid_, IsResModified compares the two, and SaveRes writes the rows back; until the first
 * successful selection work_ is null and nothing counts as changed.
 */
#include "dialogs/work/resource_edit_ctr.h"

#include "core/messages.h"
#include "core/record_io.h"
#include "dialogs/work/edit_text.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "platform/messagebox.h"
#include "resources/work_resources.h"

TWorkReseditfmCtr::TWorkReseditfmCtr(TPertHeader* document, const TWordbookAccess* materials)
    : document_(document), grid_(materials)
{
}

void TWorkReseditfmCtr::FillWorkGrid(TStringGridData& grid) const
{
    if (document_ && document_->GetPlan()) TWorkgridCmd().FillGrid(grid, *document_);
}

void TWorkReseditfmCtr::SelectWork(int index)
{
    // Must come before work_ moves on, since both the comparison and the saving go to work_.
    AskSaveRes();
    Tedge* work = TWorkgridCmd().GetRowWork(*document_, index);
    if (!work || !work->GetWorkdata()) return;
    work_ = work;
    grid_.LoadResList(*work_->GetWorkdata()->GetWorkResList(), kMinimumResourceRows);
    grid_.SetCurrent(TGridWorkresCtr::kNameColumn, 1);
}

bool TWorkReseditfmCtr::IsResModified() const
{
    if (!work_) return false;
    TWorkReslist rows;
    grid_.SaveResList(rows);
    // The grid keeps no row without a name, and every untouched work holds one
    // such row: compared with it, each work left would count as changed.
    TWorkReslist own;
    // With a row "steel" and a blank one, own holds only "steel", matching an untouched grid.
    std::vector<TWorkRes> named;
    for (const TWorkRes& row : work_->GetWorkdata()->GetWorkResList()->GetItems())
        if (!TrimBlanks(ConvertToUnicodeString(row.GetRecSource().NameSpec)).empty()) named.push_back(row);
    own.SetItems(named);
    return !rows.HasSameRows(own);
}

void TWorkReseditfmCtr::SaveRes()
{
    if (!work_) return;
    TWorkReslist rows;
    grid_.SaveResList(rows);
    document_->SetWorkResources(work_->GetWorkdata(), rows);
    document_->SetModified(true);
    changed_ = true;
}

void TWorkReseditfmCtr::AskSaveRes()
{
    // The question is asked only when the rows differ; No leaves the grid and the work as they
    // are.
    if (IsResModified() &&
        MessageBox(msg::AskSaveEditedResources, msg::CaptionHint, MB_YESNO | MB_ICONQUESTION) == IDYES)
        SaveRes();
}
