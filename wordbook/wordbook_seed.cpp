/*
 * Turns a text list of names and units into rows, and writes rows into a new database with two
 * name indexes. The steps are independent, so a caller can also write rows it built itself, with
 * other flags.
 */
#include "wordbook/wordbook_seed.h"

#include "platform/sql_query.h"

#include <cstdint>
#include <fstream>

std::vector<TWordbookSeedRow> ReadWordbookSeedList(const std::string& utf8Path)
{
    std::ifstream in(utf8Path);
    if (!in) throw platform::TSqlError("cannot read seed list: " + utf8Path);
    std::vector<TWordbookSeedRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Stripped before the blank test, so an empty line with a CRLF ending is skipped too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        TWordbookSeedRow row;
        row.name = line.substr(0, tab);
        // Only the first tab separates; later ones stay in the unit. Without a tab the unit is an
        // empty text, not NULL.
        row.unit = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        rows.push_back(std::move(row));
    }
    return rows;
}

void CreateWordbookDatabase(const std::string& utf8Path, const std::string& table,
                            const std::vector<TWordbookSeedRow>& rows)
{
    std::unique_ptr<platform::TSqlConnection> db = platform::TSqlConnection::CreateNew(utf8Path);
    const std::string t = '"' + table + '"';
    db->Execute("CREATE TABLE " + t + " (name TEXT, danwei TEXT, custom INTEGER, isdel INTEGER)");
    // The add and the unit lookup find a whole name, letter case ignored or not.
    db->Execute("CREATE INDEX \"" + table + "_name\" ON " + t + " (name COLLATE NOCASE)");
    db->Execute("CREATE INDEX \"" + table + "_name_exact\" ON " + t + " (name)");
    // One transaction spares a commit per row. Inserting in list order gives the ascending rowids
    // that the search reads as table order.
    db->Execute("BEGIN");
    platform::TSqlQuery insert(*db, "INSERT INTO " + t + " (name, danwei, custom, isdel) VALUES (?, ?, ?, ?)");
    for (const TWordbookSeedRow& row : rows) {
        insert.ClearParams();
        insert.AddParam(row.name);
        if (row.unit) insert.AddParam(*row.unit);
        else insert.AddNullParam();
        insert.AddParam(std::int64_t{row.custom});
        insert.AddParam(std::int64_t{row.isdel});
        insert.Execute();
    }
    db->Execute("COMMIT");
}
