// The incremental search of one dictionary as the auto-complete edit runs it,
// once per keystroke, fast enough for dictionaries of a hundred thousand names.
//
// What it keeps: one connection to the main database and, in table order, the
// present rows (name, user-added flag) of its table.
// What invalidates it: a change written by any other connection (SQLite's data
// version of the kept connection moves) or another file at the path (an update
// replaced the dictionary); the rows are then read again. A missing file gives
// no names and drops the connection.
// How a test compares it with the plain way: Search gives exactly what
// TPertWordbook::SearchNames gives for the same text, before and after writes.
#pragma once

#include "platform/types.h"
#include "wordbook/pert_wordbook.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TSqlConnection;
}

class TWordbookSearchList {
public:
    explicit TWordbookSearchList(const TPertWordbook& book);
    ~TWordbookSearchList();
    TWordbookSearchList(const TWordbookSearchList&) = delete;
    TWordbookSearchList& operator=(const TWordbookSearchList&) = delete;

    // Appends the names containing the text (GBK), in the search's order.
    void Search(const std::string& text, std::vector<UnicodeString>& result);

private:
    struct TRow {
        UnicodeString name;
        std::int64_t custom;
    };
    void Refresh();

    TPertWordbook book_;
    std::unique_ptr<platform::TSqlConnection> db_;
    std::uint64_t fileId_[2] = {0, 0};
    std::int64_t version_ = -1;
    std::vector<TRow> rows_;
};
