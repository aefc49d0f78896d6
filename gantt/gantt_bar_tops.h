// The height of one bar-text line in each row look met during one painting.
//
// A bar's top moves down half a text line for a line of texts above the bar
// and up half a line for one below it, measured in the row's bar-text font.
// Relation lines place the bars of thousands of rows on every painting, and
// those rows share a few looks (one per outline level, one per work with a bar
// style of its own): measuring once per look spares a font switch and a text
// measurement for each bar.
//
// What it keeps: per look (the row list's own cells, which nothing changes
// while a painting runs) the line height the canvas gave in that look's font.
// Rows without a look are measured each time. Nothing invalidates an entry: the
// memo lives for one painting with one drawing mode and is owned by it. A test
// compares the tops placed through it with Tedge::GetBarTop's plain measuring
// on rows of several looks.
#pragma once

#include "core/draw_mode.h"
#include "styles/show_data.h"

#include <unordered_map>
#include <vector>

class Tedge;
class TGanttCell;
class TGanttEdgeRow;

class TGanttBarTops {
public:
    // One line of the bar texts (items not empty) of the work in the row, in
    // chart units, as Tedge::GetBarTop measures it through drawMode's canvas;
    // drawMode is the same for every call to one memo.
    double LineHeight(const Tedge& work, const TGanttEdgeRow& row, const std::vector<TGanttShowData>& items,
                      const TPertDrawMode& drawMode);

private:
    std::unordered_map<const TGanttCell*, double> heights_;
    const TGanttCell* lastLook_ = nullptr; // rows come in runs of one look
    double lastHeight_ = 0.0;
};
