// A reader's memory of the last record it read: the record's bytes and the
// value they gave. Plan files repeat some records many times over (every child
// plan holds three sets of Gantt settings and a column table, nearly always the
// same, and every work a bar style), and reading such a record field by field
// costs far more than comparing its bytes.
//
// Reading a record is a function of its bytes and of the state it is read into
// (the caller keeps that state in the value and compares it). The bytes left in
// the file enter only through the checks of counts against them, which every
// record within the remembered bytes passed with the bytes it then consumed,
// and through the end of the file, which a remembered record never came near.
// So the same bytes read anywhere else give the same value.
//
// The memos belong to the open of one file (platform/read_context.h): a reader
// asks for its memo through the handle and, when the open keeps none, reads the
// record field by field. The memory is dropped when the open ends.
#pragma once

#include "platform/read_context.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace recordmemo {

// The position of the handle.
std::int64_t Position(int handle);
// When the bytes at the position are exactly these, passes over them and
// returns true; otherwise the position stays.
bool PassOverIfNext(int handle, const std::string& bytes, std::string& scratch);
// The bytes of a record read from start to the position, when the reading met
// no damage and ended clear of the end of the file; nothing otherwise.
std::optional<std::string> RecordBytes(int handle, std::int64_t start);

} // namespace recordmemo

// Remembers the last `Size` records read, each with its value.
template <typename T, std::size_t Size = 1>
class TRecordMemo {
public:
    // The remembered value when the next bytes are those of a remembered
    // record (then passed over); null otherwise, the position unchanged.
    const T* Recall(int handle)
    {
        return Recall(handle, [](const T&) { return true; });
    }
    // The same for a value that the caller accepts (the state it was read into
    // is the caller's present state).
    template <typename Accept>
    const T* Recall(int handle, Accept accept)
    {
        for (Entry& e : entries_)
            if (e.value && accept(*e.value) && recordmemo::PassOverIfNext(handle, e.bytes, scratch_)) return &*e.value;
        return nullptr;
    }
    // Remembers the value read from the record that began at start, in place
    // of the oldest one, unless the reading met damage or came near the end of
    // the file.
    void Remember(int handle, std::int64_t start, T value)
    {
        std::optional<std::string> bytes = recordmemo::RecordBytes(handle, start);
        if (!bytes) return;
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % Size;
        e.bytes = std::move(*bytes);
        e.value = std::move(value);
    }

private:
    struct Entry {
        std::string bytes;
        std::optional<T> value;
    };
    std::array<Entry, Size> entries_;
    std::size_t next_ = 0;
    std::string scratch_;
};

// The memo of this type kept by the open that reads the handle; null when the
// open keeps no memos. Each reader uses a memo type of its own.
template <typename Memo>
Memo* MemoOf(int handle)
{
    TFileReadContext* context = FileReadContext(handle);
    return context ? &context->Get<Memo>() : nullptr;
}
