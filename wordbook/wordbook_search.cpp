/*
 * Finds the names containing a text by scanning rows held in memory, so a keystroke normally needs
 * no table query. Each search first checks the file at the path and then the connection's data
 * version, reading the table again only when either has changed. The matches are then ranked and
 * appended to the caller's list.
 */
#include "wordbook/wordbook_search.h"

#include "core/record_io.h"
#include "platform/sql_query.h"
#include "platform/text.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

TWordbookSearchList::TWordbookSearchList(const TPertWordbook& book) : book_(book) {}
TWordbookSearchList::~TWordbookSearchList() = default;

void TWordbookSearchList::Refresh()
{
    const std::string path = platform::GbkToUtf8(book_.mainfile);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        db_.reset();
        rows_.clear();
        return;
    }
    const std::uint64_t id[2] = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    // An open connection stays on the file it opened, so after a replacement it would go on
    // reading the old one.
    if (db_ && (id[0] != fileId_[0] || id[1] != fileId_[1])) db_.reset();
    if (!db_) {
        db_ = platform::TSqlConnection::Open(path);
        if (!db_) {
            rows_.clear();
            return;
        }
        fileId_[0] = id[0];
        fileId_[1] = id[1];
        version_ = -1;
    }
    // Taken before the rows are read: a write landing in between moves the version again, and the
    // next search reads once more.
    const std::int64_t version = db_->DataVersion();
    if (version == version_) return;
    const std::string n = '"' + book_.fields.Name + '"';
    const std::string c = '"' + book_.fields.Third + '"';
    // isdel is nonzero for a present row, despite its name; a null flag drops the row.
    platform::TSqlQuery query(*db_, "SELECT " + n + " AS name, " + c + " AS custom FROM \"" + book_.tablename +
                                        "\" WHERE " + n + " IS NOT NULL AND isdel <> 0 ORDER BY rowid");
    std::vector<TRow> rows;
    for (query.Open(); !query.Eof(); query.Next()) {
        // A missing flag sorts after every number, as SQLite's descending order puts nulls last.
        const std::int64_t custom =
            query.FieldIsNull("custom") ? std::numeric_limits<std::int64_t>::min() : query.FieldInt("custom");
        rows.push_back({platform::Utf8ToUtf16(query.FieldText("name")), custom});
    }
    // Replaced only after a complete read: an error midway keeps the old rows and version, so the
    // next search retries.
    rows_ = std::move(rows);
    version_ = version;
}

void TWordbookSearchList::Search(const std::string& text, std::vector<UnicodeString>& result)
{
    Refresh();
    const UnicodeString wanted = ConvertToUnicodeString(text);
    struct THit {
        std::size_t position;
        std::int64_t custom;
        std::size_t length;
        std::size_t row;
    };
    std::vector<THit> hits;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::size_t at = rows_[i].name.find(wanted);
        if (at != UnicodeString::npos) hits.push_back({at, rows_[i].custom, rows_[i].name.size(), i});
    }
    // For "ab", "abc" (at 0) precedes "xab" (at 1) whatever their flags. The row number settles
    // full ties, since std::sort does not keep equal items in order.
    std::sort(hits.begin(), hits.end(), [](const THit& a, const THit& b) {
        if (a.position != b.position) return a.position < b.position;
        if (a.custom != b.custom) return a.custom > b.custom;
        if (a.length != b.length) return a.length < b.length;
        return a.row < b.row;
    });
    result.reserve(result.size() + hits.size());
    for (const THit& h : hits) result.push_back(rows_[h.row].name);
}
