// The property dialog on the screen (offscreen): opened on a page letter,
// driven with keys and clicks, confirmed or cancelled.
#include "dialogs/settings/pert_set_form.h"

#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/messages.h"
#include "core/record_io.h"
#include "dialogs/settings/gantt_style_form.h"
#include "dialogs/settings/pert_set_ctr.h"
#include "dialogs/settings/pert_set_pages.h"
#include "dialogs/work/shape_form.h"
#include "explain/explanation_panel.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "resources/resource_use.h"
#include "tests/app/form_shots.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Both runs make the same two edits on different pages and differ only in the button pressed, so a
// difference in the plan comes from OK alone.
TEST(PropertyDialog, OkStoresTheEditsAndCancelStoresNothing)
{
    testsupport::EnsureQtApp();
    for (const bool ok : {true, false}) {
        Tpertgra plan;
        // Taken before the dialog is built, so that it also reveals a change made by merely
        // opening the dialog.
        std::unique_ptr<Tpertgra> before(plan.Clone());
        Tpertsetfm dialog(nullptr, 't', &plan);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("属性设置"));
        EXPECT_EQ(dialog.pertsetpage->currentIndex(), kPageTime);
        EXPECT_EQ(dialog.pertsetpage->count(), 7);
        dialog.upperBoxes[3]->click(); // "画自然年"
        dialog.pertsetpage->setCurrentIndex(kPageNetwork);
        // With the whole title selected, the first key replaces it; otherwise the typed text would
        // be added to the old one.
        dialog.projectnameedit->selectAll();
        QTest::keyClicks(dialog.projectnameedit, QStringLiteral("Plan/2"));
        QTest::mouseClick(ok ? dialog.okbtn : dialog.cancalbtn, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (ok) {
            EXPECT_EQ(plan.title, "Plan/2");
            // The click toggles the box, so the check is that the flag differs from the copy,
            // whichever way it stood before. Box 3 of the upper rulers ends up in topscale[0].
            EXPECT_NE(plan.GetGrid()->GetSettings().topscale[0], before->GetGrid()->GetSettings().topscale[0]);
        } else {
            EXPECT_TRUE(plan.IsEqual(before.get()));
        }
    }
}

// The bar style dialog is modal inside the property dialog: the click on the button returns only
// after it closes. A timer started beforehand therefore answers it from the nested event loop,
// once with cancel and once with OK.
TEST(PropertyDialog, TheBarTextButtonEditsTheControllersBarStyleOnTheTextPageOnly)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    Tpertsetfm dialog(nullptr, 'h', &plan);
    dialog.show();
    EXPECT_TRUE(dialog.butSetGanttText->isEnabled());
    // A reference into the controller, so each check below reads the current height and not a copy
    // from before the edit.
    TGanttgraStyle& style = dialog.Pages().Ctr().barStyle;
    const double before = style.Height;
    // The cancelled run has to come first. It expects the height the dialog opened with, and the
    // accepted run then leaves 13 behind.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        bool answered = false;
        // A timer of this scope: it never fires into a later test.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The cast gives null when another window or none is active. The handler then returns
            // with answered still false, and the check after the click fails.
            auto* bars = qobject_cast<TfmGanttStyleSet*>(QApplication::activeModalWidget());
            if (!bars) return;
            answered = true;
            EXPECT_EQ(bars->parentWidget(), &dialog);
            // Opened from this button, the dialog hides its bar style tab and shows the text tab.
            EXPECT_FALSE(bars->pgcGanttset->isTabVisible(bars->pgcGanttset->indexOf(bars->tabGanttstyle)));
            EXPECT_EQ(bars->pgcGanttset->currentWidget(), bars->tabGanttText);
            bars->Ganttheightedt->setText(QStringLiteral("13"));
            // The height typed above reaches the controller's style only through OkbutClick();
            // reject() drops it.
            if (ok) bars->OkbutClick();
            else bars->reject();
        });
        // Started before the click, because nothing after the click runs while the inner dialog is
        // open.
        timer.start(0);
        dialog.butSetGanttText->click();
        EXPECT_TRUE(answered);
        EXPECT_EQ(style.Height, ok ? 13.0 : before);
    }
    // Closing the inner dialog, by either button, leaves the property dialog open.
    EXPECT_TRUE(dialog.isVisible());
}

// A level whose critical bar height has a fraction: the bar-text dialog
// confirms with the height left as loaded.
TEST(PropertyDialog, TheBarTextDialogConfirmsAFractionalHeight)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    // The set and the list of levels are both local values. The changed list has to go back into
    // the set and the set back into the plan before the dialog is built, since the dialog loads
    // from the plan.
    TGanttSet set = plan.GetGanttSet();
    TGanttRowStyleList levels = set.RowStyles.Get();
    levels[0].CriticalStyle.Height = 6.5;
    set.SetRowStyles(levels);
    plan.SetGanttSet(set);
    Tpertsetfm dialog(nullptr, 'h', &plan);
    dialog.show();
    TScriptedMessageBoxes boxes;
    // Neither Accepted nor Rejected has the value -1, so a handler that never ran cannot pass for
    // a confirmed dialog.
    int result = -1;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* bars = qobject_cast<TfmGanttStyleSet*>(QApplication::activeModalWidget());
        if (!bars) return;
        bars->OkbutClick();
        result = bars->result();
        // Had OkbutClick() refused the height, the dialog would still be open and the click below
        // would never return. Closing it here turns that into a failed check, as the result was
        // read one line earlier.
        if (bars->isVisible()) bars->reject();
    });
    timer.start(0);
    dialog.butSetGanttText->click();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(boxes.Messages().empty());
    // The fraction survives as 6.5; a round trip through a whole number would have given 6 or 7.
    EXPECT_EQ(dialog.Pages().Ctr().barStyle.Height, 6.5);
}

// Goes through the pages by index and takes a picture of each, so a page added to kPageCount is
// covered without a change here.
TEST(PropertyDialog, EveryPageIsDrawn)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    Tpertsetfm dialog(nullptr, 'w', &plan);
    dialog.show();
    for (int page = 0; page < kPageCount; ++page) {
        dialog.pertsetpage->setCurrentIndex(page);
        const QImage shot = FormShot(dialog, "property_dialog_page" + std::to_string(page) + ".png");
        ASSERT_FALSE(shot.isNull()) << page;
        // Fails only when a page has neither a line edit nor a button, which would mean that it
        // holds none of its controls. One kind alone is enough.
        EXPECT_FALSE(dialog.pertsetpage->currentWidget()->findChildren<QLineEdit*>().isEmpty() &&
                     dialog.pertsetpage->currentWidget()->findChildren<QAbstractButton*>().isEmpty())
            << page;
        // The expected list is empty. Comparing lists, not sizes, makes a failure print the names
        // of the controls that came out blank.
        EXPECT_EQ(BlankControls(dialog, shot), std::vector<std::string>{}) << page;
    }
}

// What reaches a number edit by keys and by pasting.
TEST(PropertyDialog, NumberEditsTakeDigitsOnly)
{
    testsupport::EnsureQtApp();
    // The typed text goes through the key filter first, then through the length limit. For "00７12"
    // the full-width seven is dropped and "0012" stays, leading zeros included. For "123" pasted
    // into a two-character edit the rest is cut and "12" stays, without a message.
    const struct {
        TNumberField field;
        const char* typed;
        const char* pasted; // nullptr: nothing pasted
        const char* text;
        bool message;
    } cases[] = {
        {nfPenCritical, "a-.5", nullptr, "5", false}, // one character at most; letters never arrive
        {nfTitleGap, "1234", nullptr, "123", false},  // three characters at most
        {nfGroupColumnWidth, "00７12", nullptr, "0012", false},
        {nfGroupColumnWidth, "", "4a", "1", true}, // a pasted letter: the message and "1"
        {nfRulerHeight, "", "123", "12", false},
    };
    for (const auto& c : cases) {
        Tpertgra plan;
        Tpertsetfm dialog(nullptr, 'w', &plan);
        dialog.show();
        QLineEdit* edit = dialog.NumberEdit(c.field);
        // The field's own page has to be in front first, since an edit on a hidden tab page cannot
        // take the keyboard focus.
        dialog.pertsetpage->setCurrentIndex(NumberFieldRule(c.field).page);
        edit->setFocus();
        // The loaded value is selected so that the first accepted key replaces it. Rejected keys
        // leave the selection alone, which is why "a-.5" ends as "5" and not as the old value with
        // a 5 added.
        edit->selectAll();
        TScriptedMessageBoxes boxes;
        // Typed one character at a time, as the keyboard sends them.
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            // Only ASCII digits get a key code, for example '5' gives Qt::Key_0 + 5. isDigit() is
            // also true for the full-width seven, and without the test for 128 its code would be
            // far outside the digit keys. The other characters carry code 0 and are known by their
            // text alone.
            QKeyEvent press(QEvent::KeyPress, ch.isDigit() && ch.unicode() < 128 ? Qt::Key_0 + (ch.unicode() - '0') : 0,
                            Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            // Selected again so that the paste replaces the text and is not inserted into it.
            edit->selectAll();
            edit->paste();
        }
        EXPECT_EQ(edit->text().toStdString(), c.text) << c.typed;
        // The state has to follow the edit at once, because OK checks and stores the state's
        // texts.
        EXPECT_EQ(dialog.Pages().State().numbers[c.field], c.text) << c.typed;
        EXPECT_EQ(boxes.Messages().size(), c.message ? 1u : 0u) << c.typed;
    }
}

// The length limits hold for typing only: stored values longer than the
// limit are shown whole, typing cannot lengthen them, and OK keeps them.
TEST(PropertyDialog, StoredNumbersAreShownWhole)
{
    testsupport::EnsureQtApp();
    // Each stored value is one character or more over its edit's limit: 1234 against three, 150
    // against two and 12 against one. The two functions write and read the plan's field directly,
    // without the dialog.
    const struct {
        TNumberField field;
        std::function<void(Tpertgra&)> store;
        const char* shown;
        std::function<std::int32_t(const Tpertgra&)> stored;
    } cases[] = {
        {nfTitleGap, [](Tpertgra& p) { p.titleGap = 1234; }, "1234",
         [](const Tpertgra& p) { return static_cast<std::int32_t>(p.titleGap); }},
        {nfNodeRadiusX, [](Tpertgra& p) { p.metrics.nodeHalfWidth = 150; }, "150",
         [](const Tpertgra& p) { return static_cast<std::int32_t>(p.metrics.nodeHalfWidth); }},
        {nfPenCritical, [](Tpertgra& p) { p.metrics.criticalLineWidth = 12; }, "12",
         [](const Tpertgra& p) { return static_cast<std::int32_t>(p.metrics.criticalLineWidth); }},
    };
    for (const auto& c : cases) {
        Tpertgra plan;
        // Has to come before the dialog is built; the edits are filled from the plan at that time.
        c.store(plan);
        Tpertsetfm dialog(nullptr, 'w', &plan);
        dialog.show();
        QLineEdit* edit = dialog.NumberEdit(c.field);
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        edit->setFocus();
        // Moves the cursor to the end without selecting. With a selection the 9 would replace the
        // text, and the limit would not be tested.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_9);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << "typing past the limit";
        QTest::mouseClick(dialog.okbtn, Qt::LeftButton);
        // The plan still has the value too long to be typed, so neither the display nor OK cut it.
        EXPECT_EQ(std::to_string(c.stored(plan)), c.shown);
    }
}

TEST(PropertyDialog, EmptiedEditBecomesZeroAndARefusedOkShowsTheField)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    std::unique_ptr<Tpertgra> before(plan.Clone());
    Tpertsetfm dialog(nullptr, 'w', &plan);
    dialog.show();
    QLineEdit* width = dialog.NumberEdit(nfPenCritical);
    width->setFocus();
    width->end(false);
    // The loaded value is a single digit, so one Backspace empties the edit. The edit then puts in
    // "0" and selects it, so the next digit typed replaces the zero and does not follow it.
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(width->text(), QStringLiteral("0"));
    EXPECT_TRUE(width->hasSelectedText());

    // Beyond 32 bits on another page: OK is refused there, nothing stored.
    QLineEdit* columns = dialog.NumberEdit(nfGroupColumnWidth);
    columns->setFocus();
    columns->selectAll();
    // This edit has no length limit, so all eleven digits arrive, and the value is caught only
    // when OK checks it.
    QTest::keyClicks(columns, QStringLiteral("99999999999"));
    // Another page is brought to the front so that the refusal has to switch back to the field's
    // page; otherwise the page check below would pass by itself.
    dialog.pertsetpage->setCurrentIndex(kPageTime);
    TScriptedMessageBoxes boxes;
    QTest::mouseClick(dialog.okbtn, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, msg::EnterOneNumber);
    EXPECT_EQ(dialog.pertsetpage->currentIndex(), kPageNetwork);
    // The refused edit has the focus, ready to be corrected.
    EXPECT_EQ(dialog.focusWidget(), columns);
    // The pen width changed to "0" above was valid, yet it is not stored either: a refusal stops
    // the OK as a whole.
    EXPECT_TRUE(plan.IsEqual(before.get()));
}

// The range group enables the row edits for the rows-given item only, and OK
// stores the mode clicked.
TEST(PropertyDialog, PrintRangeItemsEnableTheRowEdits)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    Tpertsetfm dialog(nullptr, 'p', &plan);
    dialog.show();
    EXPECT_EQ(dialog.pertsetpage->currentIndex(), kPagePrint);
    EXPECT_TRUE(dialog.pertsetpage->currentWidget()->isEnabled());
    EXPECT_TRUE(dialog.grpiPrintRange[0]->isChecked());
    // Item 0 is checked at the start, and the row numbers have no meaning for it.
    EXPECT_FALSE(dialog.NumberEdit(nfPrintStartRow)->isEnabled());
    dialog.grpiPrintRange[1]->click();
    EXPECT_TRUE(dialog.NumberEdit(nfPrintStartRow)->isEnabled());
    EXPECT_TRUE(dialog.NumberEdit(nfPrintEndRow)->isEnabled());
    // Selecting first makes the result 4, whatever the edit showed before.
    dialog.NumberEdit(nfPrintStartRow)->selectAll();
    QTest::keyClicks(dialog.NumberEdit(nfPrintStartRow), QStringLiteral("4"));
    QTest::mouseClick(dialog.okbtn, Qt::LeftButton);
    // GetPrintRange() hands its results back through these variables.
    int mode = 0, first = 0, last = 0;
    plan.GetGanttSet().GetPrintRange(mode, first, last);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(first, 4);
}

// The title-bar grids: rows removed down to one, Down on the lower grid's last
// row adds a row, and moving the text column before the caption column swaps
// captions and texts on OK.
TEST(PropertyDialog, TitleBarGridsStoreWhatTheyShow)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    plan.GetGrid()->GetExplain()->RightTitleBar.SetItems({"a", "b", "c"}, {"1", "2", "3"});
    // The left bar is emptied so that the lower grid starts without a row, which the last part of
    // the test needs.
    plan.GetGrid()->GetExplain()->LeftTitleBar.SetItems({}, {});
    Tpertsetfm dialog(nullptr, 'w', &plan);
    dialog.show();
    dialog.pertsetpage->setCurrentIndex(kPageLegend);
    dialog.Pagetitlebarstyle->setCurrentIndex(1);
    QTableWidget* grid = dialog.SGridTitlebar;
    ASSERT_EQ(grid->rowCount(), 3);
    grid->selectRow(0);
    // Three calls on three rows: the first two each remove one, the third finds a single row and
    // leaves it. The row that survives is the first, "a" and "1", even though it was the one
    // selected before the first call.
    Tpertsetfm::RemoveGridRow(grid);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 1);
    Tpertsetfm::RemoveGridRow(grid);
    Tpertsetfm::RemoveGridRow(grid);
    EXPECT_EQ(grid->rowCount(), 1);
    grid->setCurrentCell(0, 0);
    // The current row is now also the last one, so Down appends a blank row. It appears as the
    // empty second entry in the lists checked after OK.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(dialog.SGridTitlebar1->rowCount(), 0);
    // With no rows there is no current cell either. Down then adds nothing: a row is appended only
    // below an existing last row.
    dialog.SGridTitlebar1->setCurrentCell(-1, -1);
    QTest::keyClick(dialog.SGridTitlebar1, Qt::Key_Down);
    EXPECT_EQ(dialog.SGridTitlebar1->rowCount(), 0);
    // Moving a header section changes the visual order and leaves the logical column numbers as
    // they are. The captions below become "1" and the texts "a", so OK goes by the order on the
    // screen.
    grid->horizontalHeader()->moveSection(1, 0);
    QTest::mouseClick(dialog.okbtn, Qt::LeftButton);

    for (const Tpertgrid* frame : {plan.GetGrid(), plan.GetGanttGrid()}) {
        // GetExplain() is called on a non-const frame, hence the cast; the panel is only read
        // here.
        const Tpertexplain& panel = *const_cast<Tpertgrid*>(frame)->GetExplain();
        EXPECT_EQ(panel.TitleStyle, 1);
        EXPECT_EQ(panel.RightTitleBar.Captions, (std::vector<std::string>{"1", ""}));
        EXPECT_EQ(panel.RightTitleBar.Texts, (std::vector<std::string>{"a", ""}));
    }
}

// The memos cannot show a list of one empty line or a line holding a CR as
// such: left untouched, they go back as loaded; edited, as they read.
TEST(PropertyDialog, UntouchedMemosGoBackAsLoaded)
{
    testsupport::EnsureQtApp();
    // The notes memo is typed into in the second run only, and the title lines in neither. This
    // shows that the choice between the loaded and the shown text is made for each memo by itself.
    for (const bool edited : {false, true}) {
        Tpertgra plan;
        for (Tpertgrid* frame : {plan.GetGrid(), plan.GetGanttGrid()}) {
            frame->SetExplainNotes({""});
            frame->SetExplainTitleLines({"a\rb"});
        }
        Tpertsetfm dialog(nullptr, 'w', &plan);
        dialog.show();
        if (edited) {
            dialog.pertsetpage->setCurrentIndex(kPageLegend);
            dialog.shuomingmemo->setFocus();
            QTest::keyClicks(dialog.shuomingmemo, QStringLiteral("x"));
        }
        QTest::mouseClick(dialog.okbtn, Qt::LeftButton);
        // After the edit the notes are what the memo reads, the single line "x". Without it the
        // list keeps its one empty line and does not turn into an empty list.
        EXPECT_EQ(plan.GetGrid()->GetExplainNotes(),
                  edited ? std::vector<std::string>{"x"} : std::vector<std::string>{""});
        EXPECT_EQ(plan.GetGrid()->GetExplainTitleLines(), std::vector<std::string>{"a\rb"}) << edited;
    }
}

// The resource page's lists: a custom resource picked and added is drawn
// after OK, in the drawing kind chosen for it.
TEST(PropertyDialog, ResourceListsAddAGraph)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    std::vector<std::unique_ptr<Trecsource>> table;
    table.push_back(std::make_unique<Trecsource>());
    // The number and the name differ on purpose: the list shows the name "crane", while the plan's
    // shown resources are kept by the number "3".
    table[0]->Number = "3";
    table[0]->NameSpec = "crane";
    plan.SetCustomResources(std::move(table));
    Tpertsetfm dialog(nullptr, 'r', &plan);
    dialog.show();
    EXPECT_TRUE(dialog.pertsetpage->currentWidget()->isEnabled());
    ASSERT_EQ(dialog.CusdrawResList->count(), 1);
    EXPECT_EQ(dialog.CusdrawResList->item(0)->text(), QStringLiteral("crane"));
    dialog.CusdrawResList->setCurrentRow(0);
    // Adds the resource picked in the list above. Without a selected row there would be nothing to
    // add.
    dialog.addresbut->click();
    ASSERT_EQ(dialog.selectreslist->count(), 1);
    dialog.selectreslist->setCurrentRow(0);
    dialog.Drawresmodecob->setCurrentIndex(1);
    // Setting the index from code does not emit activated(), which Qt sends only for a user's
    // choice, so the test emits it itself.
    emit dialog.Drawresmodecob->activated(1);
    QTest::mouseClick(dialog.okbtn, Qt::LeftButton);
    EXPECT_EQ(plan.GetShownResources(), (std::vector<std::string>{"3"}));
    // The kind chosen for the graph is stored with the drawing settings and with the custom
    // resource itself.
    EXPECT_EQ(plan.resources.DrawKind, 1);
    EXPECT_EQ(plan.GetCustomResources()[0]->DrawKind, 1);
}

} // namespace

namespace {

// The brush-style picker answered as a user would: the style of each pick.
class TPickingDialog : public Tpertsetfm {
public:
    using Tpertsetfm::Tpertsetfm;
    // Read at every pick, so a test can change it between two clicks.
    TBrushStyle picked = bsCross;
    // The colour chosen in the colour dialog; none: the dialog is cancelled.
    std::optional<TColor> colour;

protected:
    void ChooseBrushStyle(TShape* shape) override { shape->SetBrush(TBrush{clBlack, picked}); }
    bool ExecuteColorDialog(TColor& c) override
    {
        // Returning false stands for a cancelled dialog, and the caller's colour is left
        // untouched.
        if (!colour) return false;
        c = *colour;
        return true;
    }
};

TEST(PropertyDialog, GanttLevelsSwitchOnTheComboAndFillStylesComeFromThePicker)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    TPickingDialog dialog(nullptr, 'h', &plan);
    dialog.show();
    EXPECT_TRUE(dialog.pertsetpage->widget(kPageGantt)->isEnabled());
    // Nine levels are offered, and item 1 reads as the second level: the items count from 0, the
    // captions from 1.
    ASSERT_EQ(dialog.cbbSelganttlevel->count(), 9);
    EXPECT_EQ(dialog.cbbSelganttlevel->itemText(1), QStringLiteral("第2层"));
    dialog.cbbSelganttlevel->setCurrentIndex(1);
    emit dialog.cbbSelganttlevel->activated(1);
    dialog.barStyleButtons[1]->click();
    EXPECT_EQ(dialog.barShapes[1]->Brush().Style, bsCross);
    dialog.NumberEdit(nfCriticalBarHeight)->setText(QStringLiteral("11"));
    // setText() leaves the cursor at the end, so the key makes 111. The key press also counts as a
    // user's edit, which setText() alone does not.
    QTest::keyClick(dialog.NumberEdit(nfCriticalBarHeight), Qt::Key_1); // "111"
    dialog.cbbSelganttlevel->setCurrentIndex(0);
    emit dialog.cbbSelganttlevel->activated(0);
    // Level 0 shows its own height of 6 again, so the 111 was put aside for level 1 and did not
    // carry over.
    EXPECT_EQ(dialog.NumberEdit(nfCriticalBarHeight)->text(), QStringLiteral("6"));
    dialog.okbtn->click();
    const TGanttRowStyle second = plan.GetGanttSet().GetRowStyle(1);
    EXPECT_EQ(second.NormalStyle.FillStyle, bsCross);
    EXPECT_EQ(second.CriticalStyle.Height, 111.0);
    // Compared with a newly built row style: the pick made under level 1 left level 0 at its
    // default.
    EXPECT_EQ(plan.GetGanttSet().GetRowStyle(0).NormalStyle.FillStyle, TGanttRowStyle().NormalStyle.FillStyle);
}

} // namespace

namespace {

TEST(PropertyDialog, ColumnsPageShowsMovesAndHidesColumns)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    Tpertsetfm dialog(nullptr, 'c', &plan);
    dialog.show();
    EXPECT_EQ(dialog.pertsetpage->currentIndex(), kPageColumns);
    EXPECT_TRUE(dialog.pertsetpage->currentWidget()->isEnabled());
    ASSERT_EQ(dialog.Gridganttdata->rowCount(), 6); // the title row and five columns
    // Row 0 holds the titles, so row 2 is the second column shown.
    EXPECT_EQ(dialog.Gridganttdata->item(2, 1)->text(), QStringLiteral("工作名称"));
    EXPECT_EQ(dialog.Gridganttdata->item(2, 3)->text(), QStringLiteral("160"));
    EXPECT_TRUE(dialog.Gridganttdata->isColumnHidden(4));
    dialog.sgGanttNotshowdata->setCurrentCell(0, 1); // 组号
    dialog.AddGanttShowdatabut->click();
    ASSERT_EQ(dialog.Gridganttdata->rowCount(), 7);
    // The new column goes in at row 1 and moves the others down by one, which takes 工作名称 from row
    // 2 to row 3.
    EXPECT_EQ(dialog.Gridganttdata->item(1, 1)->text(), QStringLiteral("组号"));
    dialog.Gridganttdata->setCurrentCell(3, 1); // 工作名称
    dialog.GanttdataMoveupbut->click();
    // The selection moves with the column, so another click would go on moving the same one.
    EXPECT_EQ(dialog.Gridganttdata->currentRow(), 2);
    dialog.Gridganttdata->setCurrentCell(1, 1);
    dialog.GanttdataMoveupbut->click(); // the first row stays
    // After the addition the last column is at row 6. It is the one deleted here, which leaves
    // five.
    dialog.Gridganttdata->setCurrentCell(6, 1);
    dialog.DelGanttshowdatabut->click();
    dialog.cbbSeldatacol->setCurrentIndex(ccResourceAmount);
    EXPECT_EQ(dialog.sgGanttNotshowdata->columnCount(), 4);
    dialog.okbtn->click();
    std::vector<QString> titles;
    for (const TGanttShowData& item : GetShownShowDataItems(plan.GetGantt()->GetColumns()))
        titles.push_back(QString::fromStdU16String(item.GetText()));
    // The order follows from the steps above. After the addition it is 组号, 编号, 工作名称, 持续时间, 开始时间
    // and one more; moving up swaps the second and third, and the deletion drops the last.
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("组号"), QStringLiteral("工作名称"), QStringLiteral("编号"),
                                            QStringLiteral("持续时间"), QStringLiteral("开始时间")}));
}

} // namespace

namespace {

// The fill buttons of the resource page: each colour button takes the colour
// dialog's choice into its own brush, a cancelled dialog changes nothing, and
// the one style goes to both brushes.
TEST(PropertyDialog, ResourceFillButtonsReachBothBrushesOnOk)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    // Taken before the dialog opens; both the cancelled choice and the OK are checked against it.
    const TColor screenBefore = plan.resourceScreenBrush.Color;
    TPickingDialog dialog(nullptr, 'r', &plan);
    dialog.show();
    EXPECT_EQ(dialog.shpresshowbrushcl->Brush().Color, screenBefore);
    dialog.colour = clRed;
    dialog.btn3->click();
    EXPECT_EQ(dialog.shpresprintbrushcl->Brush().Color, clRed);
    // From here on the colour dialog answers as cancelled, so the click on the other colour button
    // must leave the screen colour as it was.
    dialog.colour.reset();
    dialog.btn1->click();
    dialog.picked = bsDiagCross;
    dialog.Brushstylebtn->click();
    EXPECT_EQ(dialog.shpresbrushstyle->Brush(), (TBrush{clBlack, bsDiagCross}));
    dialog.okbtn->click();
    EXPECT_EQ(plan.resourcePrintBrush.Color, clRed);
    EXPECT_EQ(plan.resourceScreenBrush.Color, screenBefore);
    // The style was picked once, yet both brushes get it, each with its own colour kept.
    EXPECT_EQ(plan.resourceScreenBrush.Style, bsDiagCross);
    EXPECT_EQ(plan.resourcePrintBrush.Style, bsDiagCross);
}

} // namespace
