// Byte layouts of plan-file pieces written out in the tests, field by field.
#pragma once

#include "core/record_io.h"
#include "tests/support/test_support.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace filetest {

struct Layout {
    std::string bytes;

    template <typename T>
    Layout& Raw(T v)
    {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes.append(b, sizeof(T));
        return *this;
    }
    Layout& I32(std::int32_t v) { return Raw(v); }
    Layout& F64(double v) { return Raw(v); }
    Layout& F32(float v) { return Raw(v); }
    Layout& U8(std::uint8_t v) { return Raw(v); }
    Layout& Str(const std::string& s)
    {
        I32(static_cast<std::int32_t>(s.size()));
        bytes += s;
        return *this;
    }
    Layout& Add(const std::string& more)
    {
        bytes += more;
        return *this;
    }
    // int32 count, then the int32 values.
    Layout& Ints(std::initializer_list<std::int32_t> values)
    {
        I32(static_cast<std::int32_t>(values.size()));
        for (std::int32_t v : values) I32(v);
        return *this;
    }
    Layout& Flags(std::initializer_list<std::uint8_t> values)
    {
        I32(static_cast<std::int32_t>(values.size()));
        for (std::uint8_t v : values) U8(v);
        return *this;
    }
};

// The bytes a writer puts into a file.
inline std::string Written(const std::function<void(int)>& writer) { return testsupport::WriteBytes(writer); }

} // namespace filetest
