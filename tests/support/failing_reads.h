// Reads of one file that fail as a failing disk makes them fail, for the tests
// of what a failed read does to a copy or an open.
//
// The program's file handles read through pread; the test executables that use
// this helper get a pread of their own, which passes every read through to the
// system except those of the chosen file at or past the chosen offset. Reads
// that start before the offset deliver the bytes up to it.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

class TFailingReads {
public:
    enum Kind {
        IoError,   // the read fails with EIO
        EndsEarly, // the file ends there, as when it is cut short while it is read
    };
    // The file is found by its identity, so every path and handle of it counts.
    TFailingReads(const std::string& path, std::int64_t from, Kind kind);
    ~TFailingReads();
    TFailingReads(const TFailingReads&) = delete;
    TFailingReads& operator=(const TFailingReads&) = delete;
};

} // namespace testsupport
