// Stand-ins for the child plan's network section until the plan file is
// written: a child plan is not written, and a file that announces one cannot be
// read correctly, so it is treated as damaged rather than half read.
#include "model/child_plan.h"

#include "platform/file.h"

void SaveChildPlan(Tpertgra&, int) {}
std::int32_t LoadChildPlan(Tpertgra&, int handle)
{
    FileMarkDamaged(handle);
    return 0;
}
