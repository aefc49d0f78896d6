/*
 * Numbers a plan's works by start or by group, holding the chosen mode between the click and OK.
 */
#include "dialogs/work/sort_ctr.h"

#include "dialogs/work/work_group_ctr.h"
#include "plan/pertgra.h"

void TpaixufmCtr::ChooseMode(int mode)
{
    mode_ = mode;
    if (plan_ && (mode == ByCustomInfo || mode == ByGroup)) plan_->ClearSelection();
}

void TpaixufmCtr::Ok()
{
    if (!plan_) return;
    if (mode_ == ByStart) plan_->SortByStartTime(0);
    else TWorkfenzufmCtr::NumberWorksByGroup(*plan_);
}
