// Drawing kinds of a resource curve, as stored in resource uses, plan resource
// entries and usage pieces: 0 straight line, 1 histogram, 2 curve.
#pragma once

#include <cstdint>
#include <string>

// GBK text of a kind: "直线", "直方图", "曲线"; empty for any other value.
const std::string& DrawKindText(std::int32_t kind);
// The kind whose text is exactly the given one, -1 for any other text.
std::int32_t DrawKindFromText(const std::string& text);
