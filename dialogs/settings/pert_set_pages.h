// The plain half of the property dialog "属性设置": the creation sequence that
// loads every page into the dialog's state, the OK sequence that checks the
// number edits and then stores everything in one fixed order, the colour
// variant of the network page, the number edits' rules and the time page.
// The Qt form shows the state; the reader of old plan files runs the same
// sequences on a dialog that is never shown.
#pragma once

#include "dialogs/settings/pert_set_ctr.h"
#include "dialogs/settings/pert_set_state.h"

#include <memory>

class Tpertgra;
class Tpertgrid;
struct pertgra;
struct projectscale;

class TPertSetPages {
public:
    // The page letter chooses the first page: 'c', 'h', 'p', 'r', 't', 'w';
    // any other keeps the network page, or the Gantt page in the Gantt view.
    TPertSetPages(char pageLetter, Tpertgra* plan);
    ~TPertSetPages();
    TPertSetPages(const TPertSetPages&) = delete;
    TPertSetPages& operator=(const TPertSetPages&) = delete;

    TPertSetState& State() { return state_; }
    const TPertSetState& State() const { return state_; }
    Tpertgra* Plan() const { return plan_; }
    TPertSetfmCtr& Ctr() { return *ctr_; }

    // Loads every page (FormCreate).
    void FormCreate();
    // Checks every number edit, then stores every page into the plan; false,
    // with the message shown and the bad field focused on its page, when a
    // field is refused: then nothing is stored.
    bool Ok();
    // The stores of OK, in their order, without the check.
    void StoreAll();

    // ---- the settings block of the oldest plan files ----
    // While a file is read, number texts are kept as read, negative ones too,
    // and only a text that is no 32-bit number is replaced (without a message).
    void SetFileReading(bool on) { fileReading_ = on; }
    // Reads the block at the file's position into the dialog's state; a short
    // or damaged block marks the handle damaged (the caller then stores nothing).
    void LoadFromOldDocument(int handle);

    // ---- the colour variant of the network page ----
    void ShowScreenColors();
    void ShowPrintColors();
    void SaveScreenColors();
    void SavePrintColors();
    void ShowCheckedColors();
    void SaveCheckedColors();
    // The radio buttons "显示设置" and "打印设置".
    void SelectScreenVariant();
    void SelectPrintVariant();
    // The working colour a font button edits in the variant selected: 0 the
    // title, 1 the work names, 2 the node numbers.
    TColor& FontVariantColor(int font);
    TColor& FontColor(int font, bool screen);
    TZkFont& VariantFont(int font);

    // ---- network, title and general settings ----
    void LoadGeneralSettings();
    void StoreGeneralSettings();

    // ---- number edits ----
    // True when the key may reach a number edit (digits and backspace).
    static bool FilterDigitKey(char16_t& key);
    // The change check: an empty text becomes "0", a text with anything but
    // digits "1" after "请输入一个整数". True when the text was replaced.
    bool CheckIntegerText(TNumberField field);
    // Sets a number edit's text as a loader does, with its change check.
    void SetNumberText(TNumberField field, const std::string& text);
    void SetNumber(TNumberField field, std::int64_t value);
    // The edit's text as a number; the OK check has made sure it is one.
    std::int32_t Number(TNumberField field) const;
    // True when the edit holds a number that fits 32 bits.
    bool IsNumber(TNumberField field) const;
    // A value the plan keeps as a double, shown as its whole part; the value
    // read back is the loaded one while the edit still shows that text.
    void SetWholeNumber(TNumberField field, double value);
    double WholeNumber(TNumberField field, double loaded) const;
    // True while the edit shows the text SetWholeNumber gave it: the loaded
    // value goes back unchanged, so the edit needs no check.
    bool KeepsLoadedValue(TNumberField field) const;
    // The first refused edit in check order, or -1: the first 28 edits by
    // their own rule, and every edit holding digits beyond 32 bits but one
    // that keeps its loaded value.
    int FindBadNumberField() const;
    bool HasBadNumberField();

    // ---- the time page ----
    TDateTime GetStartMoment() const;
    void SetStartPickers(TDateTime moment);
    void LoadStartTime(const pertgra& record);
    void StoreStartTime(pertgra& record) const;
    // endtimedtp: the working-day length of the plan from the start moment shown.
    void UpdateEndTime();
    void ShowTotalDuration();
    // "含休息日" clicked: the total in calendar or working days.
    void InTimeoutClicked();
    void LoadTimeScale(const Tpertgrid& frame, const gridstruct& record);
    void SelectStepItem(const std::string& text);
    void StoreTimeScale(Tpertgrid& frame);
    void StoreRulerRow(projectscale& row) const;

    // ---- the print page ----
    // grpiPrintRange clicked: the row edits are enabled for the rows-given mode only.
    void SelectPrintRange(int mode) { state_.printRangeMode = mode; }
    bool PrintRowsEnabled() const { return state_.printRangeMode == 1; }

    // ---- the resource page ----
    void FillCustomResourceList();
    void FillWorkResourceList();
    void FillShownResourceList();
    // Selecting a row of one source list clears the other's selection.
    void SelectCustomResource(int row);
    void SelectWorkResource(int row);
    void addresbutClick();
    void delselectresbutClick();
    void delresbutClick();
    void DrawresmodecobChange(int item);
    void StoreShownResources();
    void ApplyDeletedCustomResources();

    // ---- the legend page: the explanation panel of a chart frame ----
    void LoadLegendPage(Tpertgrid& frame);
    // Writes the page into the frame; the page itself is left as it is, so it
    // may be stored into several frames in a row.
    void StoreLegendPage(Tpertgrid& frame) const;
    void LoadTitleBlockLines(const Tpertgrid& frame);
    void StoreTitleBlockLines(Tpertgrid& frame) const;
    void LoadExplainNotes(const Tpertgrid& frame);
    void StoreExplainNotes(Tpertgrid& frame) const;
    void LoadTitleBars(Tpertgrid& frame);
    void StoreTitleBars(Tpertgrid& frame) const;

    // ---- the Gantt page ----
    // The title, distances and resource flag, then the outline levels.
    void LoadGanttPage();
    void LoadGanttRecordValues();
    void StoreGanttPage();
    // The OK step of the Gantt pages: the page, then the columns.
    void ApplyGanttPage();
    // cbbSelganttlevel picked (also the level shown): the shown level is
    // stored, then the picked one shown. A store that fails says why, puts the
    // combo back on the level shown, which keeps its edits, and names the
    // height edit to focus: false.
    bool cbbSelganttlevelSelect(int item);

private:
    Tpertgra* plan_;
    bool fileReading_ = false;
    TPertSetState state_;
    std::unique_ptr<TPertSetfmCtr> ctr_;
};
