// Stand-ins for the child plan's network section until the plan file is
// written: a child plan is neither written nor read.
#include "model/child_plan.h"

void SaveChildPlan(Tpertgra&, int) {}
std::int32_t LoadChildPlan(Tpertgra&, int) { return 0; }
