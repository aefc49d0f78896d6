// The shell on generated plans of 1 000 to 100 000 works, offscreen, through
// the real main window and document window: from opening the file to the first
// painted window, one wheel-zoom step, one scroll step, and one undo (clone,
// swap, layout, redraw and repaint). Wall-clock times, since painting is most of
// the work.
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "bench/bench_growth.h"
#include "bench/plan_generator.h"
#include "file/plan_file.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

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
    }
    state.SetLabel(std::to_string(state.range(0)) + " works");
    shell.CloseAll();
}
BENCHMARK(BM_UndoStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return ReportGrowth(argc, argv); }
