/*
 * Lists a folder's names in a repeatable order and runs a check under both temporary-file modes.
 */
#include "tests/support/saved_files.h"

#include "platform/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace testsupport {

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so unsorted names could not be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

void WithEachKindOfTempFile(const std::function<void(bool named)>& check)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
        UseNamedTempFilesForTests(named);
        check(named);
    }
    // Leaves unnamed files selected for the tests that follow.
    UseNamedTempFilesForTests(false);
}

} // namespace testsupport
