// The main window offscreen, as a new user meets it: printing and the preview
// on a machine whose only printer writes PDF files, the cascade of the
// document windows, the status bar following the active plan, the recent
// files in the File menu and the help entry.
#include "app/mdi_arrange.h"
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "app/print_preview_form.h"
#include "core/draw_mode.h"
#include "core/messages.h"
#include "plan/pertgra.h"
#include "platform/datetime.h"
#include "platform/printer.h"
#include "platform/qt/qt_printer.h"
#include "platform/screen_canvas.h"
#include "platform/text.h"
#include "tests/shell/shell_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace {

using namespace shelltest;
using testsupport::TempDir;

// The main window over a fresh printer of the platform's own kind as it is on
// a machine without printers (it writes PDF files), whose dialogs the test
// answers.
class MainWindowForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        platform::SetProgramDirForTests(dir.Path() + "/");
        auto fresh = std::make_unique<TQtPrinter>();
        printer = fresh.get();
        // What Qt chooses on a machine without printers, whatever this one has.
        printer->Device().setOutputFormat(QPrinter::PdfFormat);
        printer->SetDialogRunner([this](TPrinter& p, TPrinterDialogKind kind) {
            dialogsShown.push_back(kind);
            if (!printInto.empty())
                static_cast<TQtPrinter&>(p).Device().setOutputFileName(QString::fromStdString(printInto));
            return !printInto.empty();
        });
        previous = SetPrinter(std::move(fresh));
        main = ShownMainWindow();
    }
    void TearDown() override
    {
        main.reset();
        SetPrinter(std::move(previous));
        platform::SetProgramDirForTests("");
    }
    Tpertfm* Open(const std::string& path)
    {
        dialogs.answers.push_back(QString::fromStdString(path));
        main->FileOpen1->trigger();
        Flush();
        auto* window = main->MdiArea()->currentSubWindow();
        return window ? qobject_cast<Tpertfm*>(window->widget()) : nullptr;
    }
    Tpertfm* OpenSample(const std::string& name)
    {
        const std::string copy = dir.File(name);
        if (!std::filesystem::exists(copy)) std::filesystem::copy_file(testsupport::SamplePlanPath(name), copy);
        return Open(copy);
    }
    // Closes every document window without saving.
    void CloseAll()
    {
        for (int i = 0; i < main->MdiArea()->subWindowList().size(); ++i) boxes.Answer(IDNO);
        main->MdiArea()->closeAllSubWindows();
        Flush();
    }

    TempDir dir;
    TScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    TQtPrinter* printer = nullptr;
    std::unique_ptr<TPrinter> previous;
    std::vector<TPrinterDialogKind> dialogsShown;
    std::string printInto; // the file the print dialog chooses; "" cancels it
    std::unique_ptr<Tpertmainfm> main;
};

// ---- printing without a printer ----

// "预览" goes straight to the preview, whose pages have the plan's paper and
// orientation; its "打印" asks once where to print and prints.
// Setting the tool layout (as every resize does) passes the caption of every
// control of the application's windows through the caption hook again.
TEST_F(MainWindowForm, ResizingPassesEveryCaptionThroughTheCaptionHook)
{
    std::vector<QString> seen;
    main->SetCaptionHook([](void* context, QObject*,
                            QString& caption) { static_cast<std::vector<QString>*>(context)->push_back(caption); },
                         &seen);
    main->resize(main->width() + 10, main->height());
    Flush();
    EXPECT_NE(std::find(seen.begin(), seen.end(), main->ganttswbtn->text()), seen.end());
    main->SetCaptionHook(TranslateCaption, nullptr);
}

TEST_F(MainWindowForm, PreviewAndPrintNeedNoInstalledPrinter)
{
    struct Case {
        std::int32_t orientation;
        bool landscape;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.orientation);
        Tpertfm* window = OpenSample("office-building.prt");
        ASSERT_NE(window, nullptr);
        window->GetPlan()->SetPaperSetup(9, c.orientation);
        dialogsShown.clear();
        const std::size_t messages = boxes.Messages().size();
        printInto = dir.File("printed-" + std::to_string(c.orientation) + ".pdf");

        bool previewed = false;
        TpreviewfmCtr seen;
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<Tpreviewfm*>(QApplication::activeModalWidget());
            if (!preview) return;
            previewed = true;
            seen = preview->Controller();
            preview->printerbut->click();
            preview->close();
        });
        main->previewmenu->trigger();
        Flush();

        ASSERT_TRUE(previewed) << "the preview opened without a question";
        EXPECT_EQ(seen.PageWidth > seen.PageHeight, c.landscape) << seen.PageWidth << " x " << seen.PageHeight;
        // A4 within the printer's unprintable border.
        EXPECT_NEAR(std::max(seen.PageWidth, seen.PageHeight), 297 / 25.4 * 96, 60);
        EXPECT_NEAR(std::min(seen.PageWidth, seen.PageHeight), 210 / 25.4 * 96, 60);
        // The preview's "打印": one dialog, which chose the file, and the plan on paper.
        EXPECT_EQ(dialogsShown, std::vector<TPrinterDialogKind>{TPrinterDialogKind::Print});
        EXPECT_TRUE(std::filesystem::exists(printInto));
        EXPECT_EQ(boxes.Messages().size(), messages) << "no warning on the way";
        CloseAll();
    }

    // The print dialog cancelled prints nothing and says nothing.
    ASSERT_NE(OpenSample("office-building.prt"), nullptr);
    dialogsShown.clear();
    printInto.clear();
    const std::size_t messages = boxes.Messages().size();
    main->printermenu->trigger();
    EXPECT_EQ(dialogsShown, std::vector<TPrinterDialogKind>{TPrinterDialogKind::Print});
    EXPECT_EQ(boxes.Messages().size(), messages);
    CloseAll();
}

// The preview stays on top: the dialogs its buttons open go over it.
TEST_F(MainWindowForm, ThePreviewsDialogsOpenOverIt)
{
    ASSERT_NE(OpenSample("office-building.prt"), nullptr);
    QWidget* previewShown = nullptr;
    QWidget* settingsOwner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<Tpreviewfm*>(QApplication::activeModalWidget());
        if (!preview) return;
        previewShown = preview;
        QTimer::singleShot(0, [&] {
            if (auto* settings = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                settingsOwner = settings->parentWidget();
                settings->reject();
            }
        });
        preview->Printadjbut->click();
        preview->close();
    });
    main->previewmenu->trigger();
    Flush();
    ASSERT_NE(previewShown, nullptr);
    EXPECT_EQ(settingsOwner, previewShown) << "the property dialog opened from the preview";
    CloseAll();
}

// ---- windows ----

TEST_F(MainWindowForm, CascadeKeepsEveryWindowUsable)
{
    for (const char* name : {"office-building.prt", "residential-estate.prt", "office-building.prt"})
        ASSERT_NE(OpenSample(name), nullptr);
    QMdiSubWindow* active = main->MdiArea()->activeSubWindow();
    main->WindowCascade1->trigger();
    Flush();
    const QRect area = main->MdiArea()->viewport()->rect();
    const auto windows = main->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);
    QList<QMdiSubWindow*> stacked = main->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stacked.back(), active) << "the active window stays on top";
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), active);
    std::vector<QRect> placed;
    for (QMdiSubWindow* w : windows) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_TRUE(area.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
        EXPECT_GE(w->width(), area.width() / 2);
        EXPECT_GE(w->height(), area.height() / 2);
        placed.push_back(w->geometry());
    }
    // Each lies a title bar's height right of and below the one under it.
    std::sort(placed.begin(), placed.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    for (std::size_t i = 1; i < placed.size(); ++i) {
        EXPECT_GT(placed[i].top(), placed[i - 1].top());
        EXPECT_EQ(placed[i].top() - placed[i - 1].top(), placed[i].left() - placed[i - 1].left());
        EXPECT_EQ(placed[i].size(), placed[0].size());
    }
    EXPECT_TRUE(Shot(*main, "shell_cascaded.png"));
    CloseAll();
}

TEST(CascadeRects, StepThroughTheAreaKeepingHalfOfIt)
{
    struct Case {
        QRect area;
        int count;
        int step;
        int perRun; // windows before the cascade starts again at the corner
    };
    const Case cases[] = {
        {{0, 0, 1000, 600}, 1, 30, 1},   {{0, 0, 1000, 600}, 3, 30, 3},  {{0, 0, 1000, 600}, 11, 30, 11},
        {{0, 0, 1000, 600}, 12, 30, 11}, {{10, 20, 400, 900}, 9, 25, 9}, {{0, 0, 60, 40}, 4, 30, 1},
        {{0, 0, 1000, 600}, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<QRect> rects = CascadeRects(c.area, c.count, c.step);
        ASSERT_EQ(static_cast<int>(rects.size()), c.count);
        const int step = std::max(c.step, 1);
        for (int i = 0; i < c.count; ++i) {
            const QRect& r = rects[static_cast<std::size_t>(i)];
            EXPECT_TRUE(c.area.contains(r));
            EXPECT_GE(r.width(), c.area.width() / 2);
            EXPECT_GE(r.height(), c.area.height() / 2);
            EXPECT_EQ(r.size(), rects[0].size());
            const int offset = (i % c.perRun) * step;
            EXPECT_EQ(r.topLeft(), c.area.topLeft() + QPoint(offset, offset));
        }
        // The last window of a run reaches the area's far corner.
        const QRect& last = rects[static_cast<std::size_t>(std::min(c.count, c.perRun) - 1)];
        EXPECT_EQ(last.right(), c.area.right());
        EXPECT_EQ(last.bottom(), c.area.bottom());
    }
    EXPECT_TRUE(CascadeRects({0, 0, 100, 100}, 0, 20).empty());
}

// A scroll bar has a range only where the drawing does not fit, and then
// over the drawing and the room beyond it: a drawing wider than the window but
// not higher has no vertical scroll bar, whatever the window's size, also
// after the window changed its size.
TEST_F(MainWindowForm, ScrollBarsOfferWhatTheDrawingNeeds)
{
    Tpertfm* office = OpenSample("office-building.prt");
    ASSERT_NE(office, nullptr);
    Tpertfm* estate = OpenSample("residential-estate.prt");
    ASSERT_NE(estate, nullptr);
    const std::unique_ptr<TCanvas> measure = CreateMeasureCanvas();
    TPertDrawMode mode;
    mode.Setup(measure.get(), kOutputScreen, 100.0, 0.0, 0.0);
    auto check = [&](Tpertfm* window, const char* what) {
        SCOPED_TRACE(what);
        const Tpertgra& plan = *window->GetPlan();
        // The drawing at 100 %.
        const double drawingW = plan.GetImageWidth(mode) + 2 * plan.GetGridMargin();
        const double drawingH = plan.GetImageHeight(mode);
        const QScrollArea* box = window->ScrollBox();
        const QSize view = box->viewport()->size();
        struct Direction {
            const char* name;
            const QScrollBar* bar;
            double drawing;
            int box, view;
        };
        for (const Direction& d :
             {Direction{"across", box->horizontalScrollBar(), drawingW, window->PaintBox()->width(), view.width()},
              Direction{"down", box->verticalScrollBar(), drawingH, window->PaintBox()->height(), view.height()}}) {
            SCOPED_TRACE(d.name);
            if (d.drawing <= d.view - 4) {
                EXPECT_EQ(d.bar->maximum(), 0) << "the drawing fits: nothing to scroll";
                EXPECT_EQ(d.box, d.view - 4);
            } else {
                // The drawing and 100 pixels of room beyond it.
                EXPECT_EQ(d.box, static_cast<int>(d.drawing + 100));
                EXPECT_EQ(d.bar->maximum(), d.box - d.view);
            }
        }
    };
    // The first is the main window's size at start.
    for (const QSize size :
         {QSize(1024, 720), QSize(1200, 800), QSize(1000, 760), QSize(1600, 1000), QSize(900, 950)}) {
        main->resize(size);
        Flush();
        SCOPED_TRACE(size.width());
        check(estate, "a drawing larger than the window");
        main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList(QMdiArea::CreationOrder).front());
        Flush();
        check(office, "a drawing wider than the window but not higher");
        main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList(QMdiArea::CreationOrder).back());
        Flush();
    }
    CloseAll();
}

// ---- status bar ----

QString StatusDate(TDateTime date) { return QString::fromStdU16String(FormatDateTime(u"yyyy-mm-dd", date)); }

// The status bar shows the active window's plan, whichever window came last
// or was chosen, and nothing once every window is closed.
TEST_F(MainWindowForm, StatusBarFollowsTheActivePlan)
{
    Tpertfm* first = OpenSample("office-building.prt");
    ASSERT_NE(first, nullptr);
    Move(first->PaintBox(), Qt::NoButton, QPoint(200, 200));
    ASSERT_FALSE(main->StatusPanel(0).isEmpty());
    auto expectPlan = [&](Tpertfm* window, const char* what) {
        SCOPED_TRACE(what);
        Tpertgra* plan = window->GetPlan();
        EXPECT_EQ(main->StatusPanel(2), QStringLiteral("开工时间:") + StatusDate(plan->GetProjectStartDate()));
        EXPECT_EQ(main->StatusPanel(3), QStringLiteral("结束时间:") + StatusDate(plan->GetProjectFinishDate()));
        EXPECT_TRUE(main->StatusPanel(4).startsWith(QStringLiteral("总工期:")));
        // Nothing about a pointer that was over another window.
        EXPECT_TRUE(main->StatusPanel(0).isEmpty());
        EXPECT_TRUE(main->StatusPanel(1).isEmpty());
    };
    const QString firstFinish = main->StatusPanel(3);

    Tpertfm* second = OpenSample("residential-estate.prt");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetPlan()->GetProjectFinishDate(), first->GetPlan()->GetProjectFinishDate());
    expectPlan(second, "another plan opened");
    EXPECT_NE(main->StatusPanel(3), firstFinish);

    main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList(QMdiArea::CreationOrder).front());
    Flush();
    expectPlan(first, "the first window chosen again");

    // 新建: the new-plan dialog answered with OK.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    main->FileNew1->trigger();
    Flush();
    ASSERT_EQ(main->MdiArea()->subWindowList().size(), 3);
    expectPlan(qobject_cast<Tpertfm*>(main->MdiArea()->currentSubWindow()->widget()), "a new plan");

    CloseAll();
    for (int panel = 0; panel < 5; ++panel) EXPECT_TRUE(main->StatusPanel(panel).isEmpty()) << panel;
}

// ---- recent files and help ----

std::vector<std::string> RecentItems(Tpertmainfm& main)
{
    // Between the separator after "关闭" and the one above "退出".
    const QList<QAction*> items = main.menuFile->actions();
    std::vector<std::string> paths;
    for (auto i = items.indexOf(main.FileClose1) + 2; i < items.indexOf(main.FileExitItem); ++i)
        if (!items[i]->isSeparator()) paths.push_back(items[i]->text().toStdString());
    return paths;
}

TEST_F(MainWindowForm, OpenedFilesShowInTheFileMenuAtOnce)
{
    EXPECT_TRUE(RecentItems(*main).empty());
    ASSERT_NE(OpenSample("office-building.prt"), nullptr);
    ASSERT_NE(OpenSample("residential-estate.prt"), nullptr);
    const std::string office = dir.File("office-building.prt"), estate = dir.File("residential-estate.prt");
    ASSERT_EQ(RecentItems(*main), (std::vector<std::string>{estate, office}));
    const QList<QAction*> items = main->menuFile->actions();
    EXPECT_TRUE(items[items.indexOf(main->FileExitItem) - 1]->isSeparator());

    // A damaged file is not listed.
    std::string bytes = testsupport::ReadAll(office);
    bytes.back() ^= 0x01;
    testsupport::WriteAll(dir.File("bad.prt"), bytes);
    Open(dir.File("bad.prt"));
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(RecentItems(*main), (std::vector<std::string>{estate, office}));

    // Choosing an item opens it and moves it to the top.
    const QList<QAction*> now = main->menuFile->actions();
    now[now.indexOf(main->FileClose1) + 3]->trigger();
    Flush();
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(RecentItems(*main), (std::vector<std::string>{office, estate}));
    CloseAll();
}

TEST_F(MainWindowForm, HelpSaysWhenTheManualIsMissing)
{
    main->helpmenu->trigger();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text,
              UnicodeString(msg::ManualMissing) + u"\n" + platform::Utf8ToUtf16(TPertMainfmCtr::ManualPath()));
}

} // namespace
