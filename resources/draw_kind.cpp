/*
 * Translates drawing kinds to their texts and back through one shared table, in which a text's
 * index is its kind.
 */
#include "resources/draw_kind.h"

#include "core/record_io.h"

#include <array>

namespace {

const std::array<std::string, 3>& KindTexts()
{
    // Converted once, on first use; being static, the texts can be returned by reference.
    static const std::array<std::string, 3> texts{ConvertToStdString(u"直线"), ConvertToStdString(u"直方图"),
                                                  ConvertToStdString(u"曲线")};
    return texts;
}

} // namespace

const std::string& DrawKindText(std::int32_t kind)
{
    static const std::string none;
    return kind >= 0 && kind < 3 ? KindTexts()[static_cast<std::size_t>(kind)] : none;
}

std::int32_t DrawKindFromText(const std::string& text)
{
    const auto& texts = KindTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<std::int32_t>(i);
    return -1;
}
