// Helpers of the tests of saving: what a folder holds after a save, and runs
// with each kind of temporary file a save can use.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// Runs the check twice, traced: with unnamed temporary files for saves, and
// with named ones, as on file systems without unnamed files.
void WithEachKindOfTempFile(const std::function<void(bool named)>& check);

} // namespace testsupport
