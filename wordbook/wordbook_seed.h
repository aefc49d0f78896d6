// Writing a new dictionary database: the build's seed program makes the
// shipped main databases with it, and tests make their dictionaries the same
// way. The program itself never creates a dictionary.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One row of a dictionary table; texts in UTF-8. A unit left empty (nullopt) is NULL.
struct TWordbookSeedRow {
    std::string name;
    std::optional<std::string> unit;
    int custom = 0;
    int isdel = 1;
};

// The shipped rows of a seed list: one "name<TAB>unit" per line (UTF-8),
// blank lines and lines starting with '#' skipped; all built in and present.
std::vector<TWordbookSeedRow> ReadWordbookSeedList(const std::string& utf8Path);

// Makes the database file (which must not exist yet) with the table of the
// dictionary (`name`, `danwei`, `custom`, `isdel`) holding the rows in order.
// Throws platform::TSqlError on failure.
void CreateWordbookDatabase(const std::string& utf8Path, const std::string& table,
                            const std::vector<TWordbookSeedRow>& rows);
