/*
 * Stores the list of shown resource numbers, and collects the distinct numbers of the plan's
 * custom resources in table order.
 */
#include "resources/shown_resources.h"

#include "core/record_io.h"
#include "plan/pertgra.h"
#include "resources/resource_use.h"

#include <unordered_set>

void SaveShownResources(int handle, const std::vector<std::string>& numbers)
{
    TZkFile().WriteStringVector(numbers, handle);
}

void LoadShownResources(int handle, std::vector<std::string>& numbers)
{
    numbers.clear();
    TZkFile().ReadStringVector(numbers, handle);
}

std::vector<std::string> Tpertgra::GetCustomResourceNumbers() const
{
    std::vector<std::string> numbers;
    std::unordered_set<std::string> seen;
    for (const auto& head : customResources) {
        if (!head) continue;
        // insert reports true only for a new number, so heads numbered 7, 3, 7 give 7, 3.
        if (seen.insert(head->Number).second) numbers.push_back(head->Number);
    }
    return numbers;
}
