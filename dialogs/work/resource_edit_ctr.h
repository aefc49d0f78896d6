// The rules of the resource editing form "资源编辑": the work table on the left,
// the resources of the chosen work on the right in a work resource grid. A
// changed grid is offered for saving before another work is chosen and before
// the form closes, whichever way it closes.
#pragma once

#include "dialogs/work/work_res_grid_ctr.h"
#include "dialogs/work/work_table_ctr.h"

class TPertHeader;
class Tedge;
class TWordbookAccess;

class TWorkReseditfmCtr {
public:
    static constexpr int kMinimumResourceRows = 18;

    explicit TWorkReseditfmCtr(TPertHeader* document, const TWordbookAccess* materials = nullptr);

    TGridWorkresCtr& GetResourceGrid() { return grid_; }
    Tedge* GetCurrentWork() const { return work_; }

    void FillWorkGrid(TStringGridData& grid) const;
    // Offers to save the work left, then shows the resources of the work of
    // the Gantt row at the index; a row without a work keeps what is shown.
    void SelectWork(int index);
    // True when the grid's rows differ from the current work's.
    bool IsResModified() const;
    // The grid's rows become the current work's resources (the form commits
    // its open editor first); the document is marked modified.
    void SaveRes();
    // "当前编辑的资源已被修改，是否保存?" when the grid was changed; Yes saves.
    void AskSaveRes();
    // True once resources were saved into the plan.
    bool IsChanged() const { return changed_; }

private:
    TPertHeader* document_;
    TGridWorkresCtr grid_;
    Tedge* work_ = nullptr;
    bool changed_ = false;
};
