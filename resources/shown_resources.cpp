#include "resources/shown_resources.h"

#include "core/record_io.h"

void SaveShownResources(int handle, const std::vector<std::string>& numbers)
{
    TZkFile().WriteStringVector(numbers, handle);
}

void LoadShownResources(int handle, std::vector<std::string>& numbers)
{
    numbers.clear();
    TZkFile().ReadStringVector(numbers, handle);
}
