// The record of the numbers of the resources whose usage is drawn under the
// chart, one band each.
#pragma once

#include <string>
#include <vector>

// int32 count, then each number as a counted string; no version.
void SaveShownResources(int handle, const std::vector<std::string>& numbers);
// Empties the list, then appends the stored numbers in file order. A count the
// file cannot hold is damage.
void LoadShownResources(int handle, std::vector<std::string>& numbers);
