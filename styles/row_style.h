// The look of the Gantt rows of one outline level: the background of their table
// cells, the font and colours of their texts, and the bar styles from which a
// work's bar is chosen by the work's kind.
#pragma once

#include "styles/bar_style.h"

class TGanttRowStyle {
public:
    TGanttRowStyle();

    void SetDefaults();
    // The default bar styles: each of the first four carries one work-name item above the bar.
    void SetBarStyleDefaults();
    // Compares background, font, text colours and the first three bar styles; the
    // suspended-work and work-gap styles have no controls and are not compared.
    bool IsEqual(const TGanttRowStyle& other) const;
    // Every field of all five bar styles agrees exactly.
    friend bool operator==(const TGanttRowStyle&, const TGanttRowStyle&) = default;
    // The bar style of a work of this level by its kind, each later rule winning:
    // critical or ordinary, milestone, suspended work, work gap, then the work's
    // own style when it has one (null: none).
    const TGanttgraStyle& ChooseBarStyle(bool critical, bool milestone, bool suspended, bool workGap,
                                         const TGanttgraStyle* ownStyle) const;
    // The critical-work, ordinary-work and milestone styles take copies of the style's text lists.
    void SetBarTexts(const TGanttgraStyle& style);

    // Record version 0: int32 version, ints (background, text colour, text print
    // colour), the font record, then the critical-work, ordinary-work and
    // milestone bar styles. The last two bar styles are not stored.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);

    TColor BackColor = 0; // table cells on screen; other outputs fill white
    TZkFont Font;
    TColor TextColor = 0;      // texts on screen
    TColor TextPrintColor = 0; // texts in every other output
    TGanttgraStyle CriticalStyle;
    TGanttgraStyle NormalStyle;
    TGanttgraStyle MilestoneStyle;
    TGanttgraStyle SuspendedStyle;
    TGanttgraStyle GapStyle;
};

// The work-name item placed above the default bars.
TGanttShowData MakeWorkNameItem();
