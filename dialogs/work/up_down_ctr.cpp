#include "dialogs/work/up_down_ctr.h"

#include "core/number_format.h"
#include "core/record_io.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// The whole number of the text: an optional '-' and digits, nothing else.
bool ParseWhole(const UnicodeString& text, std::int64_t& value)
{
    const std::string s = ConvertToStdString(text);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    const auto [at, error] = std::from_chars(s.data(), end, value);
    return error == std::errc() && at == end;
}

} // namespace

bool TUpDownCtr::Step(const UnicodeString& associateText, int direction)
{
    std::int64_t start = Position;
    std::int64_t typed = 0;
    const bool whole = ParseWhole(associateText, typed);
    if (whole) start = std::clamp<std::int64_t>(typed, Min, Max);
    const std::int64_t next =
        std::clamp<std::int64_t>(start + static_cast<std::int64_t>(direction) * Increment, Min, Max);
    Position = static_cast<std::int32_t>(next);
    // A number outside the range is brought back even at a limit.
    return next != start || (whole && typed != next);
}

UnicodeString TUpDownCtr::PositionText() const { return ConvertToUnicodeString(IntToStdString(Position)); }
