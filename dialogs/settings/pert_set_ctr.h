// The property dialog's settings controller: carries the date formats, the
// grid-line mode, the time page's network settings and the network title's
// two options between the plan and the dialog's state. It keeps no link to
// the plan or the dialog; each operation is handed both.
#pragma once

#include "styles/bar_style.h"
#include "styles/row_style.h"

#include <cstdint>
#include <vector>

class QWidget;
class Tpertgra;
class TPertSetPages;
struct gridstruct;

class TPertSetfmCtr {
public:
    TPertSetfmCtr() = default;

    // cbbDateShowmode becomes the eight date patterns of kinds 0 to 7.
    void LoadDateFormats(TPertSetPages& form);
    // Item 0, or the first ruler of the order 0, 4, 3, 7, 2, 1 whose grid-line flag is set.
    void LoadGridLineMode(TPertSetPages& form, const gridstruct& record);
    // Clears those six flags and sets the chosen item's; rulers 5 and 6 keep theirs.
    void StoreGridLineMode(TPertSetPages& form, gridstruct& record);
    // Project start, calendar days, date format and the frame switch into the
    // plan, then the ruler part of the time page into the network frame and
    // the first Gantt's frame.
    void ApplyNetworkSettings(TPertSetPages& form, Tpertgra& plan);
    void LoadTitleOptions(TPertSetPages& form, const Tpertgra& plan);
    void ApplyTitleOptions(TPertSetPages& form, Tpertgra& plan);
    // The print page: the first Gantt's print range, the network and Gantt
    // chart origins and the page margins. The range is stored as given, also
    // in the all-rows mode and reversed, so the rows come back with their mode.
    void LoadPrintSettings(TPertSetPages& form, const Tpertgra& plan);
    void ApplyPrintSettings(TPertSetPages& form, Tpertgra& plan);
    // The resource page: the show-values box, the graph-wide drawing kind and
    // the three resource lists; on OK the shown list, the deletions, the box
    // and the kind, in that order.
    void LoadResourceGraphSettings(TPertSetPages& form, const Tpertgra& plan);
    void ApplyResourceGraphSettings(TPertSetPages& form, Tpertgra& plan);
    // The legend page is filled from the frame of the view showing and
    // stored into the network frame and the first Gantt's frame.
    void LoadLegendSettings(TPertSetPages& form, Tpertgra& plan);
    void ApplyLegendSettings(TPertSetPages& form, Tpertgra& plan);

    // The Gantt page's outline levels: the title font and colours, the three
    // Gantt flags and one row style per level, worked on in levelStyles.
    void LoadLevelStyles(TPertSetPages& form, const Tpertgra& plan);
    // The level at selectedLevel into the page's controls; barStyle becomes
    // its critical-work bar style. Nothing without such a level.
    void ShowLevelStyle(TPertSetPages& form);
    // The page's controls into a copy of the level at selectedLevel: only the
    // fields the page shows change, so the rest keep what the file gave. A
    // height typed beyond 32 bits fails the store before anything is written:
    // false, with the state's focused field on its edit.
    bool StoreLevelStyle(TPertSetPages& form);
    // Stores the level shown, then the title settings, every level and the
    // three flags into the plan's first Gantt.
    void ApplyLevelStyles(TPertSetPages& form, Tpertgra& plan);

    // Defined in pert_set_form.cpp
    // The bar-text page of the bar-style dialog over barStyle, owned by the
    // form; OK there writes into barStyle, which the plan receives only with
    // the property dialog's own OK.
    void ShowBarTextDialog(QWidget* form, Tpertgra* plan);

    // The style the bar-text dialog edits, the row styles of the outline
    // levels and the level shown: filled by the Gantt page's routines.
    TGanttgraStyle barStyle;
    std::vector<TGanttRowStyle> levelStyles;
    std::int32_t selectedLevel = 0;
};

// The grid-line mode's items and the ruler each stands for (-1: none).
inline constexpr int kGridLineModeCount = 7;
int GridLineModeRuler(int item);

// The print page's edits kept as doubles in the plan, in the order of
// TPertSetState::loadedPrintValues.
inline constexpr int kPrintWholeFieldCount = 6;
extern const int kPrintWholeFields[kPrintWholeFieldCount];
