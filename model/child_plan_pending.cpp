// Stand-ins for the plan operations of model/child_plan.h until the plan document
// exists: no plan can be made, so no work ever holds one. The plan document's
// own definitions replace this file.
#include "model/child_plan.h"

void std::default_delete<Tpertgra>::operator()(Tpertgra*) const noexcept {}

std::unique_ptr<Tpertgra> NewChildPlan() { return nullptr; }
std::unique_ptr<Tpertgra> CloneChildPlan(const Tpertgra&) { return nullptr; }
bool IsEqualChildPlan(const Tpertgra&, const Tpertgra&) { return false; }
bool IsEmptyChildPlan(const Tpertgra&) { return true; }
void SaveChildPlan(Tpertgra&, int) {}
std::int32_t LoadChildPlan(Tpertgra&, int) { return 0; }
