// Byte strings of single record fields, to write file layouts out in the tests.
#pragma once

#include "core/record_io.h"
#include "tests/support/test_support.h"

#include <cstdint>
#include <string>

namespace gantttest {

inline std::string I32(std::int32_t v)
{
    return testsupport::WriteBytes([&](int h) { WriteInt32(h, v); });
}
inline std::string F64(double v)
{
    return testsupport::WriteBytes([&](int h) { WriteDouble(h, v); });
}
inline std::string Str(const std::string& s)
{
    return testsupport::WriteBytes([&](int h) { WriteCountedString(h, s); });
}

} // namespace gantttest
