// The document's selection, forwarded to the wrapped plan.
#include "file/plan_file.h"

#include "plan/pertgra.h"

void TPertHeader::ClearSelection() { plan_->ClearSelection(); }

void TPertHeader::DeselectWorks(const std::vector<Tedge*>& works) { plan_->DeselectWorks(works); }
