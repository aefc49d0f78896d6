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
#pragma once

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

template <typename T>
class TRecordMemo {
public:
    // The remembered value when the next bytes are those of the remembered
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
        if (!value_ || !accept(*value_) || !recordmemo::PassOverIfNext(handle, bytes_, scratch_)) return nullptr;
        return &*value_;
    }
    // Remembers the value read from the record that began at start, unless the
    // reading met damage or the end of the file.
    void Remember(int handle, std::int64_t start, T value)
    {
        std::optional<std::string> bytes = recordmemo::RecordBytes(handle, start);
        if (!bytes) return;
        bytes_ = std::move(*bytes);
        value_ = std::move(value);
    }

private:
    std::string bytes_;
    std::optional<T> value_;
    std::string scratch_;
};
