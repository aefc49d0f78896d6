// Where the picture and printing tests keep their files, and running the
// independent readers installed on the machine.
#pragma once

#include "tests/support/test_support.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace outputtest {

inline std::string OutputFile(const std::string& name) { return testsupport::TestOutputPath(name); }

// Runs a shell command; its standard output, and whether it exited with 0.
inline std::string RunCommand(const std::string& command, bool* ok = nullptr)
{
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (ok) *ok = false;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (ok) *ok = rc == 0;
    return out;
}

inline std::uint32_t U32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
inline std::int32_t I32(const std::string& b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }
inline std::uint16_t U16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
inline std::int16_t I16(const std::string& b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }

} // namespace outputtest
