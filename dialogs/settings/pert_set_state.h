// The property dialog "属性设置" as plain values: the text of every number
// edit, the check boxes, combo indexes, colour panels, font holders and the
// working copies the dialog keeps while it is open. The Qt form binds its
// controls to one of these; the page routines and the controller work on it,
// so every rule of the dialog runs without a screen (the tests, and the reader
// of old plan files, which runs the OK sequence on a dialog never shown).
#pragma once

#include "core/font_brush.h"
#include "dialogs/settings/gantt_columns.h"
#include "plan/draw_metrics.h"
#include "platform/datetime.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The seven pages, in tab order.
enum TPertSetPage : int {
    kPageNetwork = 0, // " 网络图属性"
    kPageGantt,       // "横道图属性"
    kPageColumns,     // "横道图列设置"
    kPageTime,        // "时间与标尺"
    kPageResources,   // "绘制资源图"
    kPageLegend,      // "图注说明"
    kPagePrint,       // "打印设置"
    kPageCount
};

// The whole-number edits. The first 28 are tested on OK in this order.
enum TNumberField : int {
    nfGroupColumnWidth, // arrayfenzuwidthedit
    nfPenCritical,
    nfPenGeneral,
    nfPenFloat,
    nfPenAuxiliary,
    nfPenSuspended,
    nfFrameLine, // pertframeedit
    nfScaleLine,
    nfGridLine,
    nfTopFrame,
    nfBottomFrame,
    nfRightFrame,
    nfTitleGap, // nametoscaleinvedit
    nfTopInterval,
    nfLeftInterval,
    nfGanttTitleGap,
    nfGanttLeftInterval,
    nfGanttTopInterval,
    nfGanttRightFrame,
    nfExplainLeft,
    nfExplainRight,
    nfExplainWidth,
    nfExplainHeight,
    nfNodeRadiusX,
    nfNodeRadiusY,
    nfPrintScaleX,
    nfPrintScaleY,
    nfRulerTitleWidth, // scalenamewidthedit
    nfCriticalBarHeight,
    nfGeneralBarHeight,
    nfMilestoneBarHeight,
    nfRulerHeight, // scaleheightedit
    nfResourceHeight,
    nfResourceScaleCount,
    nfLegendWidth,
    nfLegendHeight,
    nfPrintStartRow,
    nfPrintEndRow,
    nfPageLeft,
    nfPageTop,
    nfPageRight,
    nfPageBottom,
    kNumberFieldCount
};

// What OK demands of a number edit before anything is stored.
enum class TNumberCheck { NotEmpty, Digits, None };

struct TNumberFieldRule {
    const char* name; // the control's name in the form
    TPertSetPage page;
    int maxLength; // 0: unlimited
    TNumberCheck check;
};

// One row per TNumberField, in its order.
const TNumberFieldRule& NumberFieldRule(TNumberField field);

// The colour panels of the network page, in the order the variant routines move them.
enum TVariantPanel : int { vpCritical, vpGeneral, vpFloat, vpBackground, vpAuxiliary, vpSuspended, kVariantPanelCount };

// The upper and lower ruler check boxes of the time page, in table order:
// project month, project week, project day, year, month, weekday, day.
inline constexpr int kRulerBoxCount = 7;

// One title bar of the legend page as its grid shows it: a caption and a
// text per row, the two column widths in pixels and the show box.
struct TTitleBarRows {
    std::vector<UnicodeString> captions;
    std::vector<UnicodeString> texts;
    int captionWidth = 0;
    int textWidth = 0;
    bool shown = true;
    // As loaded: an untouched bar goes back as it was, its lists unpadded and
    // its widths with their fractions.
    std::vector<std::string> loadedCaptions;
    std::vector<std::string> loadedTexts;
    double loadedCaptionWidth = 0.0;
    double loadedTextWidth = 0.0;
};

// A row of the resource page's lists: the number (hidden), the name and
// specification, the drawing-kind text and the unit, all 8-bit text.
struct TResourceRow {
    std::string number;
    std::string name;
    std::string kind;
    std::string unit;
};

struct TPertSetState {
    TPertSetState();

    TPertSetPage activePage = kPageNetwork;
    // Set by a refused OK: the field that takes the focus.
    int focusedField = -1;

    std::array<std::string, kNumberFieldCount> numbers;
    // The text shown for a value the plan keeps as a double; while its edit
    // still shows it, the value goes back as loaded, also one beyond 32 bits.
    // Empty for the edits of whole numbers.
    std::array<std::string, kNumberFieldCount> loadedWholeTexts;

    // The network page.
    UnicodeString projectName;
    bool alwaysShowTitle = false; // blprojectnameckb
    bool showWorkTimes = false;   // blworkdurckb
    bool criticalDoubleLine = false;
    bool finishMark = false; // ckbendlabel
    bool titleFrame = false;
    bool titleUnderline = false;
    TZkFont titleFont;         // projectnamefontdlg
    TZkFont workFont;          // workfontdlg
    TZkFont vertexFont;        // vertexfontdlg
    bool screenVariant = true; // "显示设置" rather than "打印设置"
    std::array<TColor, kVariantPanelCount> panels{};
    bool backgroundPanelShown = true;

    // Working copies, as the dialog keeps them while it is open.
    TDrawMetrics screenMetrics;
    TDrawMetrics printMetrics;
    TColor auxiliaryScreen = 0, auxiliaryPrint = 0;
    TColor suspendedScreen = 0, suspendedPrint = 0;
    TColor workNameScreen = 0, workNamePrint = 0;
    TColor titleScreen = 0, titlePrint = 0;
    // The notes-column width as loaded; stored back when its edit is unchanged.
    double loadedGroupColumnWidth = 0.0;
    std::string loadedGroupColumnText;

    // The resource page's values that the general transfer carries.
    bool resourcesInNetwork = false; // respertckb
    TColor resourceScreenBrushColor = 0;
    TColor resourcePrintBrushColor = 0;
    int resourceBrushStyle = 0;

    // The print page's scale switch.
    bool equalPrintScales = false;
    // The print page: grpiPrintRange's item (0 all rows, 1 the rows given).
    int printRangeMode = 0;
    // The network chart origin (x, y) and the page margins (left, top, right,
    // bottom) as loaded, in kPrintWholeFields' order: each goes back unchanged
    // while its edit still shows the loaded whole part.
    std::array<double, 6> loadedPrintValues{};

    // The time page.
    std::vector<UnicodeString> dateFormats; // cbbDateShowmode's items
    int dateFormat = -1;
    bool inTimeout = false;
    TDateTime startDate = 0; // StartDatedtp: its whole day counts
    TDateTime startTime = 0; // StartTimedtp: its time of day counts
    bool gridSwitch = true;
    int gridLineMode = 0; // Gridlinesetcob
    std::array<bool, kRulerBoxCount> upperRulers{};
    std::array<bool, kRulerBoxCount> lowerRulers{};
    int step = 0; // stepcob's item
    // The day step as loaded; stored back while the step item is the loaded one.
    float loadedStep = 0.0f;
    int loadedStepItem = 0;
    std::array<TColor, 4> rulerScreenColors{}; // frame, ruler text, scale line, grid line
    std::array<TColor, 4> rulerPrintColors{};
    TZkFont rulerTitleFont;      // scalenamefontdlg
    TZkFont rulerScaleFont;      // scalefontdlg
    UnicodeString totalDuration; // gongqiedit
    TDateTime endTime = 0;       // endtimedtp

    // The resource page's lists; -1 selects no row.
    bool drawResourceValues = false;           // chkDrawResvalue
    int resourceDrawMode = 0;                  // Drawresmodecob
    std::vector<TResourceRow> customResources; // CusdrawResList
    std::vector<TResourceRow> workResources;   // workreslist
    std::vector<TResourceRow> shownResources;  // selectreslist, in drawing order
    int selectedCustom = -1;
    int selectedWork = -1;
    int selectedShown = -1;
    // Numbers removed with "彻底删除": their custom uses leave the plan on OK.
    std::vector<std::string> deletedCustomResources;

    // The legend page.
    static constexpr int kTitleTextCount = 19;
    std::array<UnicodeString, kTitleTextCount> titleTexts; // the title-block edits, in text order
    std::array<bool, 3> autoItems{};                       // start time, end time, total duration
    int explainShowMode = 0;                               // rgpshowmode; -1 when none is chosen
    std::vector<UnicodeString> titleBlockLines;            // tilanmemo, one entry per line
    std::vector<UnicodeString> explainNotes;               // shuomingmemo, one entry per line
    TZkFont explainNoteFont;                               // shuomingfontdlg
    TZkFont explainTitleFont;                              // tilanfontdlg
    // Notes screen, notes print, title screen, title print; empty until loaded.
    std::vector<TColor> legendColors;
    // The legend sample's size as loaded; it goes back unchanged while its edit shows the whole part.
    double loadedLegendWidth = 0.0;
    double loadedLegendHeight = 0.0;
    int titleBarStyle = 0;                  // Pagetitlebarstyle's page in front
    std::array<TTitleBarRows, 2> titleBars; // the right bar (SGridTitlebar), the left (SGridTitlebar1)

    // The Gantt page.
    UnicodeString ganttName;
    bool resourcesInGantt = false;
    TZkFont ganttTitleFont; // ganttnamefontdlg
    TColor ganttTitleScreen = 0, ganttTitlePrint = 0;
    bool ganttTitleUnderline = false;       // chkgTitleUnderline
    bool ganttTitleFrame = false;           // chkgTitleFrame
    bool showChildFrames = false;           // chkShowChildFrm
    std::vector<UnicodeString> ganttLevels; // cbbSelganttlevel's items
    int ganttLevelItem = -1;                // cbbSelganttlevel's item index
    // The level shown: critical, general and milestone bars (the heights are number edits).
    std::array<int, 3> barFillStyles{};
    std::array<TColor, 3> barScreenColors{};
    std::array<TColor, 3> barPrintColors{};
    TZkFont ganttWorkFont; // ganttworkfontdlg
    TColor ganttTextScreen = 0, ganttTextPrint = 0;
    TColor ganttBackColor = 0; // Ganttbackclpnl

    // The Gantt columns page: the working column list and cbbSeldatacol's item.
    TGanttColumnList ganttColumns;
    int columnCategory = ccWorkInfo;
};

// The items of stepcob.
const std::vector<std::string>& StepItems();

// Earliest and latest start dates the 32-bit seconds of a project start hold.
TDateTime EarliestStartDate();
TDateTime LatestStartDate();
