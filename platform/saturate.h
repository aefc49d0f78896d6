// Arithmetic on sizes and counts that may come from a file: computed in 64 bits
// (or in double) and brought back to the int range by saturation, so that no
// value read from a damaged file makes an int overflow on its way to the canvas.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The int nearest to the value: the bounds of the int range for values beyond them.
constexpr int SaturateToInt(std::int64_t v)
{
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The same for a double rounded half away from zero; not a number gives 0.
inline int SaturateToInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(std::lround(v));
}

// The int toward zero from the value (what a cast gives inside the range); the
// bounds of the int range beyond them; not a number gives 0.
inline int TruncateToInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// |v| without the overflow of -INT_MIN.
constexpr int SaturatedAbs(int v) { return SaturateToInt(v < 0 ? -static_cast<std::int64_t>(v) : v); }
