// The tables of a budget source, read whole into memory: a dBase table, or the
// tables of an Access database. The importers work on this form only, so the
// same rules apply whichever file the rows came from, and the tests hand them
// tables made in code.
//
// Column names are UTF-8 (converted from GBK where the file holds GBK); texts
// are GBK, as the model keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TBudgetCell {
    std::string text;  // GBK; empty for an empty value
    double number = 0; // the value of a numeric column, or of a text that is a number; 0 when empty
};

class TBudgetTable {
public:
    std::vector<std::string> columns;
    std::vector<std::vector<TBudgetCell>> rows;

    // The index of the column named exactly so, or -1.
    int Column(const std::string& name) const;
    std::size_t RecordCount() const { return rows.size(); }
    const TBudgetCell& Cell(std::size_t row, int column) const { return rows[row][static_cast<std::size_t>(column)]; }
    // The number of a cell as a 32-bit integer: truncated, saturated at the limits.
    std::int32_t Integer(std::size_t row, int column) const;

    // For the tests and the generators: adds a column, or a row of texts
    // (numbers are taken from the texts that read as numbers).
    int AddColumn(const std::string& name);
    void AddRow(const std::vector<std::string>& texts);
};

// The number a dBase numeric field or a price text holds: blanks around it
// allowed, a point as the decimal separator whatever the locale; 0 when the
// text is empty or no number.
double ParseBudgetNumber(const std::string& text);

// Reads a dBase table (levels III to 5, character, numeric, float, date and
// logical fields) whole. Text fields keep their bytes with only the trailing
// blanks cut; records flagged deleted are left out. False, with the table
// empty, when the file is missing, cannot be read, or its header or records do
// not fit its size.
bool ReadDbaseTable(const std::string& utf8Path, TBudgetTable& table);

// Reads the named tables of an Access database (names in UTF-8) into tables,
// in the order asked for. False when the file cannot be opened or read, or a
// table is missing; the tables are then in no particular state.
bool ReadAccessTables(const std::string& utf8Path, const std::vector<std::string>& names,
                      std::vector<TBudgetTable>& tables);

// Jet 3 files hold their texts in a code page of the machine that wrote them;
// budget files come from machines with code page 936. Called once at start,
// before any database is opened.
void SetAccessCodePage();
