// The Access reader over mdbtools' library. Texts come from the library as
// UTF-8 (Jet 4 files hold UCS-2, Jet 3 files the code page set at start) and
// become GBK here; numbers are taken from the record's own bytes, since the
// library's text of a number follows the process's locale.
#include "platform/budget_table.h"

#include "platform/text.h"

#include <mdbtools.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct TMdbClose {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TMdbFreeTable {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// The size of a number of the column's type in the record, or 0 for a column
// that is read as text (a yes/no value is kept in the null mask: its text
// "1" or "0" is read).
int NumberSize(int type)
{
    switch (type) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT:
    case MDB_FLOAT: return 4;
    case MDB_MONEY:
    case MDB_DOUBLE: return 8;
    default: return 0;
    }
}

double ReadNumber(MdbHandle* mdb, const MdbColumn* col)
{
    const int start = col->cur_value_start;
    switch (col->col_type) {
    case MDB_BYTE: return mdb_get_byte(mdb->pg_buf, start);
    case MDB_INT: return static_cast<std::int16_t>(mdb_get_int16(mdb->pg_buf, start));
    case MDB_LONGINT: return static_cast<std::int32_t>(mdb_get_int32(mdb->pg_buf, start));
    case MDB_FLOAT: return mdb_get_single(mdb->pg_buf, start);
    case MDB_DOUBLE: return mdb_get_double(mdb->pg_buf, start);
    case MDB_MONEY: {
        std::int64_t cents = 0;
        std::memcpy(&cents, mdb->pg_buf + start, 8);
        return static_cast<double>(cents) / 10000.0;
    }
    default: return 0;
    }
}

// The library walks a table's pages by its usage map and trusts it to be
// there: a damaged file may give none, or one too short for its kind.
bool HasUsableMap(const MdbTableDef& table) { return table.usage_map && table.map_sz >= 5 && table.usage_map[0] <= 1; }

// The catalog table on page 2, as the library's catalog reading finds it.
bool HasUsableCatalog(MdbHandle* mdb)
{
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = 2;
    std::strcpy(entry.object_name, "MSysObjects");
    std::unique_ptr<MdbTableDef, TMdbFreeTable> table(mdb_read_table(&entry));
    return table && HasUsableMap(*table);
}

bool ReadTable(MdbHandle* mdb, const std::string& name, TBudgetTable& out)
{
    std::string nameCopy = name;
    std::unique_ptr<MdbTableDef, TMdbFreeTable> table(mdb_read_table_by_name(mdb, nameCopy.data(), MDB_TABLE));
    if (!table || !HasUsableMap(*table)) return false;
    if (!mdb_read_columns(table.get())) return false;
    const unsigned n = table->num_cols;
    if (!table->columns || table->columns->len != n) return false;
    std::vector<std::vector<char>> buffers(n);
    std::vector<int> lengths(n, 0);
    for (unsigned i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        out.columns.emplace_back(col->name);
        // Numbers are read from the record: the library need not write them as texts.
        if (NumberSize(col->col_type) > 0) continue;
        buffers[i].resize(MDB_BIND_SIZE);
        mdb_bind_column(table.get(), static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);
    }
    mdb_rewind_table(table.get());
    const int pageSize = static_cast<int>(mdb->fmt->pg_size);
    while (mdb_fetch_row(table.get())) {
        std::vector<TBudgetCell> row(n);
        for (unsigned i = 0; i < n; ++i) {
            const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
            const int size = NumberSize(col->col_type);
            if (size > 0) {
                // An empty value has no length.
                if (col->cur_value_len == 0) continue;
                if (col->cur_value_start < 0 || col->cur_value_len < size || col->cur_value_start > pageSize - size)
                    return false;
                row[i].number = ReadNumber(mdb, col);
                continue;
            }
            // The library leaves an empty value as an empty text.
            const int length = std::min(std::max(lengths[i], 0), MDB_BIND_SIZE - 1);
            if (length == 0) continue;
            row[i].text = platform::Utf8ToGbk(std::string(buffers[i].data(), static_cast<std::size_t>(length)));
            row[i].number = ParseBudgetNumber(row[i].text);
        }
        out.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

bool ReadAccessTables(const std::string& utf8Path, const std::vector<std::string>& names,
                      std::vector<TBudgetTable>& tables)
{
    tables.assign(names.size(), TBudgetTable());
    std::unique_ptr<MdbHandle, TMdbClose> mdb(mdb_open(utf8Path.c_str(), MDB_NOFLAGS));
    if (!mdb) return false;
    if (!HasUsableCatalog(mdb.get()) || !mdb_read_catalog(mdb.get(), MDB_TABLE)) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!ReadTable(mdb.get(), names[i], tables[i])) return false;
    return true;
}

void SetAccessCodePage() { setenv("MDB_JET3_CHARSET", "CP936", 1); }
