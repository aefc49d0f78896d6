// The shell on generated plans of 1 000 to 100 000 works, offscreen, through
// the real main window and document window: from opening the file to the first
// painted window, one wheel-zoom step, one scroll step, one undo (clone,
// swap, layout, redraw and repaint) and one node dropped into another row (the
// tool's answer, the undo snapshot, redraw and repaint). Wall-clock times, since
// painting is most of the work.
#include "app/main_window_ctr.h"
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "bench/bench_growth.h"
#include "bench/plan_generator.h"
#include "file/plan_file.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_shell";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: Qt's clean-up at exit would outlive the objects it visits.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A folder of its own for the plan file and the program's files.
struct BenchFolder {
    BenchFolder()
    {
        path = std::filesystem::temp_directory_path() / ("bench_shell_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        platform::SetProgramDirForTests(path.string() + "/");
    }
    ~BenchFolder()
    {
        platform::SetProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::string PlanFile(const BenchFolder& folder, int works)
{
    const std::string file = (folder.path / ("plan" + std::to_string(works) + ".prt")).string();
    if (!std::filesystem::exists(file)) {
        auto plan = GenerateLayeredPlan(works);
        plan->SetViewKind(1);
        TPertHeader(plan.get()).SaveToFile(file);
    }
    return file;
}

void Flush() { QApplication::processEvents(); }

struct Shell {
    explicit Shell(int works) : file(PlanFile(folder, works))
    {
        main.resize(1280, 860);
        main.show();
        Flush();
    }
    Tpertfm* Open()
    {
        main.Controller().OpenFile(main, file);
        // The first paint of the window that opened.
        QMdiSubWindow* sub = main.MdiArea()->currentSubWindow();
        auto* window = sub ? qobject_cast<Tpertfm*>(sub->widget()) : nullptr;
        if (window) window->PaintBox()->repaint();
        return window;
    }
    void CloseAll()
    {
        for (QMdiSubWindow* sub : main.MdiArea()->subWindowList()) delete sub;
        Flush();
    }

    // The application comes before every widget.
    QApplication& app = App();
    BenchFolder folder;
    std::string file;
    TScriptedMessageBoxes boxes;
    Tpertmainfm main;
};

} // namespace

static void BM_OpenToFirstPaint(benchmark::State& state)
{
    Shell shell(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Tpertfm* window = shell.Open();
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        shell.CloseAll();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " works");
}
BENCHMARK(BM_OpenToFirstPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_WheelZoomStep(benchmark::State& state)
{
    Shell shell(static_cast<int>(state.range(0)));
    Tpertfm* window = shell.Open();
    bool in = true;
    for (auto _ : state) {
        // Two notches with Shift make one zoom step, in and out by turns.
        const int delta = in ? 120 : -120;
        window->ScrollBoxWheel(delta, Qt::ShiftModifier);
        window->ScrollBoxWheel(delta, Qt::ShiftModifier);
        window->PaintBox()->repaint();
        in = !in;
    }
    state.SetLabel(std::to_string(state.range(0)) + " works, zoom " + std::to_string(window->GetZoom()));
    shell.CloseAll();
}
BENCHMARK(BM_WheelZoomStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scrolling right by 16 pixels a step, as the scroll bar's arrow does: each
// step paints the strip that comes into view, and past the picture's margin
// the picture moves and its visible area is painted anew.
static void BM_ScrollStep(benchmark::State& state)
{
    Shell shell(static_cast<int>(state.range(0)));
    Tpertfm* window = shell.Open();
    window->SetZoom(200.0);
    window->RelayoutAndRedraw();
    int x = 0;
    for (auto _ : state) {
        x += 16;
        window->SetHorzPosition(x);
        window->PaintBox()->repaint();
    }
    state.SetLabel(std::to_string(state.range(0)) + " works, to x " + std::to_string(window->GetHorzPosition()));
    shell.CloseAll();
}
BENCHMARK(BM_ScrollStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_UndoStep(benchmark::State& state)
{
    Shell shell(static_cast<int>(state.range(0)));
    Tpertfm* window = shell.Open();
    // Two recorded states to step between.
    window->PushUndo(window->GetPlan());
    window->GetPlan()->IncreaseRowHeight();
    window->PushUndo(window->GetPlan());
    bool back = true;
    for (auto _ : state) {
        const int done = back ? window->Undo() : window->Redo();
        benchmark::DoNotOptimize(done);
        window->PaintBox()->repaint();
        back = !back;
        // What the window leaves for after the painting (the replaced plan
        // destroyed) runs before the next step, untimed.
        state.PauseTiming();
        Flush();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " works");
    shell.CloseAll();
}
BENCHMARK(BM_UndoStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A node dropped into another row with the select tool, through the window's
// own path: press and release on the paint box, the tool's answer redrawn,
// the undo snapshot recorded and the paint box repainted. Each step drops the
// same node three rows down or back up, by turns, with the history full. Before
// timing, one drop is checked to be recorded: the history's newest state is
// the plan shown.
static void BM_NodeDropThroughWindow(benchmark::State& state)
{
    Shell shell(static_cast<int>(state.range(0)));
    Tpertfm* window = shell.Open();
    shell.main.PressToolButton(TPaletteTool::Select);
    Tpertgra* plan = window->GetPlan();
    // A drawn node near the top left of the visible area.
    const QRect visible(0, 0, window->ScrollBox()->viewport()->width(), window->ScrollBox()->viewport()->height());
    Tvertex* node = nullptr;
    for (const auto& v : plan->nodes) {
        double x = v->GetPosition().x, y = v->GetPosition().y;
        window->ModelToPixel(x, y);
        if (v->IsDrawn() && plan->NodeAtPoint(v->GetPosition()) == v.get() && x > 40 && y > 40 &&
            visible.adjusted(0, 0, 0, -200).contains(static_cast<int>(x), static_cast<int>(y))) {
            node = v.get();
            break;
        }
    }
    if (!node) {
        state.SkipWithError("no node to drop in the visible area");
        return;
    }
    bool down = true;
    auto drop = [&] {
        double x = node->GetPosition().x, y = node->GetPosition().y;
        window->ModelToPixel(x, y);
        double toX = node->GetPosition().x, toY = node->GetPosition().y + (down ? 3 : -3) * plan->GetRowHeight();
        window->ModelToPixel(toX, toY);
        window->PaintBoxMouseMove(Qt::NoButton, Qt::NoModifier, static_cast<int>(x), static_cast<int>(y));
        window->PaintBoxMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, static_cast<int>(x),
                                  static_cast<int>(y));
        window->PaintBoxMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, static_cast<int>(toX),
                                static_cast<int>(toY));
        window->PaintBox()->repaint();
        down = !down;
    };
    // What the window leaves for after the painting (the snapshot's numbering,
    // the oldest one destroyed), as a planner's next gesture finds it done.
    auto idle = [&] {
        state.PauseTiming();
        Flush();
        state.ResumeTiming();
    };
    // A full history, as after a dozen edits: every drop records its state
    // and lets the oldest go.
    while (window->GetUndoHistory().Count() <= TUndoHistory::kMaxEarlier) window->PushUndo(plan);
    const std::int32_t row = node->GetRow();
    drop();
    if (node->GetRow() == row || window->GetUndoHistory().Count() != TUndoHistory::kMaxEarlier + 1 ||
        !window->GetUndoHistory().EqualsNewest(*window->GetPlan())) {
        state.SkipWithError("the drop is not recorded as the newest state");
        return;
    }
    Flush();
    for (auto _ : state) {
        drop();
        idle();
    }
    state.SetLabel(std::to_string(state.range(0)) + " works");
    shell.CloseAll();
}
BENCHMARK(BM_NodeDropThroughWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- making the main window ----
//
// The main window against a bare QMainWindow built alike: the same menus with
// the same entries, and the same tool bars in the same places holding the same
// controls (buttons of the same texts, selectors, the panels that line them
// up, the command palette among them), copied once from a main window. What
// the main window adds on top of that (its controller, the document area, the
// status bars, the wiring of every entry) is what the comparison shows.

namespace {

struct TMenuShape {
    QString title;
    QStringList entries; // an empty text is a separator
    std::vector<TMenuShape> submenus;
};

TMenuShape ShapeOf(QMenu* menu)
{
    TMenuShape shape{menu->title(), {}, {}};
    for (QAction* a : menu->actions()) {
        if (a->menu()) shape.submenus.push_back(ShapeOf(a->menu()));
        else shape.entries << (a->isSeparator() ? QString() : a->text());
    }
    return shape;
}

void Build(QMenu* menu, const TMenuShape& shape)
{
    for (const QString& text : shape.entries) {
        if (text.isEmpty()) menu->addSeparator();
        else menu->addAction(text);
    }
    for (const TMenuShape& sub : shape.submenus) Build(menu->addMenu(sub.title), sub);
}

// A control on a tool bar, or one held by a panel on it.
struct TControlShape {
    enum TKind { Separator, Button, Selector, Bar, Panel } kind = Panel;
    QString text;
    bool checkable = false;
    bool hidden = false;
    // A panel's layout: none (the controls placed by hand), a row or a column.
    enum TLine { Placed, Row, Column } line = Placed;
    std::vector<TControlShape> controls;
};

TControlShape ShapeOfControl(QWidget* widget);

// The controls of a tool bar in the order of its actions, separators included.
std::vector<TControlShape> ShapeOfBar(QToolBar* bar)
{
    std::vector<TControlShape> controls;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            TControlShape separator;
            separator.kind = TControlShape::Separator;
            controls.push_back(separator);
            continue;
        }
        QWidget* widget = bar->widgetForAction(a);
        if (!widget) continue;
        TControlShape control = ShapeOfControl(widget);
        control.hidden = !a->isVisible() || widget->isHidden();
        controls.push_back(control);
    }
    return controls;
}

TControlShape ShapeOfControl(QWidget* widget)
{
    TControlShape shape;
    shape.hidden = widget->isHidden();
    if (auto* bar = qobject_cast<QToolBar*>(widget)) {
        shape.kind = TControlShape::Bar;
        shape.controls = ShapeOfBar(bar);
    } else if (auto* button = qobject_cast<QToolButton*>(widget)) {
        shape.kind = TControlShape::Button;
        shape.text = button->text();
        shape.checkable = button->isCheckable();
    } else if (qobject_cast<QComboBox*>(widget)) {
        shape.kind = TControlShape::Selector;
    } else {
        if (auto* box = qobject_cast<QBoxLayout*>(widget->layout()))
            shape.line = box->direction() == QBoxLayout::TopToBottom ? TControlShape::Column : TControlShape::Row;
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            shape.controls.push_back(ShapeOfControl(child));
    }
    return shape;
}

QWidget* BuildControl(QWidget* parent, const TControlShape& shape);

void BuildBar(QToolBar* bar, const std::vector<TControlShape>& controls)
{
    for (const TControlShape& control : controls) {
        if (control.kind == TControlShape::Separator) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addWidget(BuildControl(bar, control));
        if (control.hidden) action->setVisible(false);
    }
}

QWidget* BuildControl(QWidget* parent, const TControlShape& shape)
{
    QWidget* widget = nullptr;
    switch (shape.kind) {
    case TControlShape::Bar: {
        auto* bar = new QToolBar(parent);
        BuildBar(bar, shape.controls);
        widget = bar;
        break;
    }
    case TControlShape::Button: {
        auto* button = new QToolButton(parent);
        button->setText(shape.text);
        button->setCheckable(shape.checkable);
        widget = button;
        break;
    }
    case TControlShape::Selector: widget = new QComboBox(parent); break;
    default: {
        widget = new QWidget(parent);
        QBoxLayout* line = nullptr;
        if (shape.line == TControlShape::Row) line = new QHBoxLayout(widget);
        if (shape.line == TControlShape::Column) line = new QVBoxLayout(widget);
        for (const TControlShape& control : shape.controls) {
            QWidget* child = BuildControl(widget, control);
            if (line) line->addWidget(child);
        }
        break;
    }
    }
    if (shape.hidden && shape.kind != TControlShape::Separator) widget->hide();
    return widget;
}

struct TToolBarShape {
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    bool breakBefore = false;
    std::vector<TControlShape> controls;
};

struct TWindowShape {
    std::vector<TMenuShape> menus;
    std::vector<TToolBarShape> toolBars;
    // The widths of the status bar's panels; a status bar of their own
    // follows them, as the hints have.
    std::vector<int> statusPanels;
};

const TWindowShape& MainWindowShape()
{
    static const TWindowShape shape = [] {
        BenchFolder folder;
        TWindowShape s;
        Tpertmainfm main;
        for (QAction* a : main.menuBar()->actions())
            if (a->menu()) s.menus.push_back(ShapeOf(a->menu()));
        // The window's own tool bars; those inside them are their controls.
        for (QToolBar* bar : main.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            s.toolBars.push_back({main.toolBarArea(bar), main.toolBarBreak(bar), ShapeOfBar(bar)});
        for (QLabel* panel : main.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            s.statusPanels.push_back(panel->width());
        return s;
    }();
    return shape;
}

} // namespace

// Each window is made in the timed part and destroyed outside it.
template <class Make>
void TimeWindowCreation(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        QMainWindow* main = make();
        benchmark::DoNotOptimize(main);
        state.PauseTiming();
        delete main;
        Flush();
        state.ResumeTiming();
    }
}

static void BM_MainWindowCreate(benchmark::State& state)
{
    App();
    BenchFolder folder;
    TimeWindowCreation(state, [] { return new Tpertmainfm; });
}
BENCHMARK(BM_MainWindowCreate)->Unit(benchmark::kMillisecond)->UseRealTime();

QMainWindow* MakeBareWindow(const TWindowShape& shape)
{
    auto* main = new QMainWindow;
    for (const TMenuShape& menu : shape.menus) Build(main->menuBar()->addMenu(menu.title), menu);
    for (const TToolBarShape& barShape : shape.toolBars) {
        if (barShape.breakBefore) main->addToolBarBreak(barShape.area);
        auto* bar = new QToolBar(main);
        main->addToolBar(barShape.area, bar);
        BuildBar(bar, barShape.controls);
    }
    return main;
}

static void BM_BareMainWindowCreate(benchmark::State& state)
{
    App();
    const TWindowShape& shape = MainWindowShape();
    TimeWindowCreation(state, [&] { return MakeBareWindow(shape); });
}
BENCHMARK(BM_BareMainWindowCreate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the document area and the status bars of the main window, so
// that the comparison with it shows what the main window's own code costs
// beyond the controls it shows.
static void BM_BareMainWindowWithStatusBarsCreate(benchmark::State& state)
{
    App();
    const TWindowShape& shape = MainWindowShape();
    TimeWindowCreation(state, [&] {
        QMainWindow* main = MakeBareWindow(shape);
        main->setCentralWidget(new QMdiArea);
        auto* status = new QStatusBar(main);
        auto* hints = new QStatusBar(status);
        hints->setSizeGripEnabled(false);
        for (int width : shape.statusPanels) {
            auto* panel = new QLabel(status);
            panel->setFixedWidth(width);
            panel->setFrameShape(QFrame::StyledPanel);
            status->addWidget(panel);
        }
        status->addWidget(hints, 1);
        main->setStatusBar(status);
        return main;
    });
}
BENCHMARK(BM_BareMainWindowWithStatusBarsCreate)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return RunWithGrowthReport(argc, argv, [](const std::map<std::string, double>& times, std::FILE* out) {
        const double main = TimeOf(times, "BM_MainWindowCreate/real_time");
        const double bare = TimeOf(times, "BM_BareMainWindowCreate/real_time");
        if (main <= 0 || bare <= 0) return;
        const double ratio = main / bare;
        std::fprintf(out, "main window over a bare one: x%.2f (at most 1.2): %s\n", ratio,
                     ratio <= 1.2 ? "ok" : "TOO SLOW");
        const double withStatus = TimeOf(times, "BM_BareMainWindowWithStatusBarsCreate/real_time");
        if (withStatus > 0)
            std::fprintf(out, "main window over a bare one with its document area and status bars: x%.2f\n",
                         main / withStatus);
    });
}
