// A cell of the Gantt table: the prefix drawn before its text (indentation and
// expand box of a name cell) and the text, kept as the lines it was wrapped into.
// The cells of a child work's row read the cell of the same column in their
// parent's row: the number and the name prefix continue the parent's.
#pragma once

#include "model/cell_prefix.h"

#include <string>
#include <vector>

class TGanttCell {
public:
    // The text lines joined without a separator.
    std::string GetText() const
    {
        std::string text;
        for (const std::string& line : Lines) text += line;
        return text;
    }

    TCellPrefix Prefix;
    std::vector<std::string> Lines; // GBK
};
