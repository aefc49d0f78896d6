// The numbers of the resources whose usage is drawn under the chart, one band
// each, and the numbers of the plan's custom resources offered for choice.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

// int32 count, then each number as a counted string; no version.
void SaveShownResources(int handle, const std::vector<std::string>& numbers);
// Empties the list, then appends the stored numbers in file order. A count the
// file cannot hold is damage.
void LoadShownResources(int handle, std::vector<std::string>& numbers);

// Every distinct number that heads a day of the custom-resource table, in the
// order of its first day; uses further along a day's chain are not looked at.
// The table is any sequence of chain heads (owning or not), null for an empty day.
template <typename Table>
std::vector<std::string> GetHeadResourceNumbers(const Table& table)
{
    std::vector<std::string> numbers;
    std::unordered_set<std::string> seen;
    for (const auto& head : table) {
        if (!head) continue;
        if (seen.insert(head->Number).second) numbers.push_back(head->Number);
    }
    return numbers;
}
