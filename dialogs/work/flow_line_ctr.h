// The rules of the flow-line dialog "参数设置": the selected chain of works is
// repeated as sections along the time axis, and the resulting first layer as
// layers, each layer tied to the one before by dummy works.
#pragma once

#include "platform/types.h"

#include <vector>

class Tedge;
class Tpertgra;

class TliushuisetfmCtr {
public:
    explicit TliushuisetfmCtr(Tpertgra* plan) : plan_(plan) {}

    UnicodeString LayersText = u"9";
    UnicodeString SectionsText = u"1";
    bool Naming = true;
    int Direction = 1; // 0 up, 1 down

    // The selected works in start order when they form one plain chain of at
    // least two works; otherwise none, after "不能生成流水！" when the
    // selection is no chain (fewer than two works say nothing).
    static std::vector<Tedge*> SelectedChain(Tpertgra& plan);
    // Builds the flow line into the plan; false, with the plan untouched and
    // a message for a refused input, when nothing was built.
    bool Ok();

private:
    Tpertgra* plan_;
};
