// Every #include of the program's sources against the table of what each layer
// may use: the platform knows nothing of plans, the document layer knows no
// view, views know no command or form, and only the forms and the platform's own
// sources see Qt. A new include that breaks the table fails here, naming itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

enum class Layer { Platform, PlatformQt, Document, View, Controller, Form, Outside };

const char* LayerName(Layer layer)
{
    switch (layer) {
    case Layer::Platform: return "platform";
    case Layer::PlatformQt: return "platform/qt";
    case Layer::Document: return "document";
    case Layer::View: return "view";
    case Layer::Controller: return "controller";
    case Layer::Form: return "form";
    case Layer::Outside: break;
    }
    return "outside the program";
}

// The folders of the program and their layers. Under dialogs/ a file is a form
// when its name says so (`…_form.h`, `…_form.cpp`); the rest there are the
// forms' plain controllers.
const std::map<std::string, Layer>& FolderLayers()
{
    static const std::map<std::string, Layer> layers = {
        {"platform", Layer::Platform}, {"platform/qt", Layer::PlatformQt}, {"core", Layer::Document},
        {"calendar", Layer::Document}, {"styles", Layer::Document},        {"resources", Layer::Document},
        {"model", Layer::Document},    {"plan", Layer::Document},          {"file", Layer::Document},
        {"wordbook", Layer::Document}, {"netview", Layer::View},           {"gantt", Layer::View},
        {"explain", Layer::View},      {"commands", Layer::Controller},    {"app", Layer::Form},
    };
    return layers;
}

// Record headers that stay beside their painters in a view folder: the
// explanation panel, its title bars and legend samples are kept in the chart
// frame and saved with the plan, and their headers declare records only.
const std::set<std::string>& RecordHeadersInViews()
{
    static const std::set<std::string> records = {
        "explain/explanation_panel.h",
        "explain/legend_sample.h",
        "explain/title_bar.h",
    };
    return records;
}

Layer LayerOf(const std::string& relativePath)
{
    const fs::path path(relativePath);
    const std::string folder = path.parent_path().generic_string();
    if (folder.rfind("dialogs/", 0) == 0) {
        const std::string stem = path.stem().string();
        const bool form = stem.size() >= 5 && stem.compare(stem.size() - 5, 5, "_form") == 0;
        return form ? Layer::Form : Layer::Controller;
    }
    const auto found = FolderLayers().find(folder);
    return found == FolderLayers().end() ? Layer::Outside : found->second;
}

bool MayInclude(Layer from, Layer to, bool fromSource)
{
    switch (from) {
    case Layer::Platform: return to == Layer::Platform || (fromSource && to == Layer::PlatformQt);
    case Layer::PlatformQt: return to == Layer::Platform || to == Layer::PlatformQt;
    case Layer::Document: return to == Layer::Platform || to == Layer::Document;
    case Layer::View: return to == Layer::Platform || to == Layer::Document || to == Layer::View;
    case Layer::Controller:
        return to == Layer::Platform || to == Layer::Document || to == Layer::View || to == Layer::Controller;
    case Layer::Form: return to != Layer::Outside;
    case Layer::Outside: break;
    }
    return false;
}

bool MayUseQt(Layer layer, bool fromSource)
{
    return layer == Layer::PlatformQt || layer == Layer::Form || (layer == Layer::Platform && fromSource);
}

struct Include {
    std::string file; // relative to the source root
    int line = 0;
    std::string target; // what is included, as written
    bool quoted = false;
};

// Every include of every program source (tests, benchmarks and tools are not
// part of the program and may use anything).
std::vector<Include> ProgramIncludes(const fs::path& root)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (LayerOf(relative) == Layer::Outside) continue;
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch match;
            if (std::regex_search(text, match, includeLine))
                includes.push_back({relative, number, match[2].str(), match[1].str() == "\""});
        }
    }
    return includes;
}

bool IsQtHeader(const std::string& target)
{
    return (target.size() > 1 && target[0] == 'Q' && std::isupper(static_cast<unsigned char>(target[1]))) ||
           target.rfind("Qt", 0) == 0;
}

// What breaks the table, one line each.
std::vector<std::string> Violations(const std::vector<Include>& includes)
{
    std::vector<std::string> found;
    for (const Include& include : includes) {
        const Layer from = LayerOf(include.file);
        const bool fromSource = fs::path(include.file).extension() == ".cpp";
        const std::string where = include.file + ":" + std::to_string(include.line) + " includes " + include.target;
        if (!include.quoted) {
            if (IsQtHeader(include.target) && !MayUseQt(from, fromSource))
                found.push_back(where + ": Qt is for the forms and the platform's sources only");
            continue;
        }
        const Layer to = LayerOf(include.target);
        if (to == Layer::Outside) {
            found.push_back(where + ": not a header of the program");
            continue;
        }
        if (MayInclude(from, to, fromSource) ||
            (to == Layer::View && from != Layer::Platform && from != Layer::PlatformQt &&
             RecordHeadersInViews().count(include.target)))
            continue;
        found.push_back(where + ": a " + LayerName(from) + " file may not include a " + LayerName(to) + " header");
    }
    return found;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

TEST(IncludeLayers, EveryIncludeKeepsToItsLayer)
{
    const auto includes = ProgramIncludes(testsupport::SourceFolder());
    ASSERT_GT(includes.size(), 1000u) << "the sources were not found";
    const auto violations = Violations(includes);
    EXPECT_TRUE(violations.empty()) << "includes that break the layers:\n" << Lines(violations);
}

TEST(IncludeLayers, RecordHeadersInViewsDeclareRecordsOnly)
{
    // A record header kept in a view folder must not pull the view in with it.
    for (const Include& include : ProgramIncludes(testsupport::SourceFolder())) {
        if (!RecordHeadersInViews().count(include.file) || !include.quoted) continue;
        const Layer to = LayerOf(include.target);
        EXPECT_TRUE(to == Layer::Platform || to == Layer::Document || RecordHeadersInViews().count(include.target))
            << include.file << " includes " << include.target;
    }
}

TEST(IncludeLayers, TableJudgesEachKindOfInclude)
{
    struct Case {
        const char* file;
        const char* target;
        bool quoted;
        bool allowed;
    };
    const Case cases[] = {
        {"plan/pertgra.cpp", "model/edge.h", true, true},
        {"plan/schedule.cpp", "netview/plan_paint.h", true, false},
        {"model/edge.cpp", "commands/select_cmd.h", true, false},
        {"netview/plan_paint.cpp", "app/pertfm.h", true, false},
        {"netview/plan_paint.cpp", "gantt/gantt_row.h", true, true},
        {"commands/select_cmd.cpp", "netview/hit_index.h", true, true},
        {"commands/select_cmd.cpp", "app/pertfm.h", true, false},
        {"dialogs/work/worktable_ctr.cpp", "dialogs/work/worktable_form.h", true, false},
        {"dialogs/work/worktable_form.cpp", "dialogs/work/worktable_ctr.h", true, true},
        {"app/pertfm.cpp", "dialogs/work/worktable_form.h", true, true},
        {"platform/canvas.h", "core/zkfont.h", true, false},
        {"platform/printer.cpp", "platform/qt/qt_printer.h", true, true},
        {"platform/printer.h", "platform/qt/qt_printer.h", true, false},
        {"platform/printer.cpp", "QPrinter", false, true},
        {"platform/printer.h", "QPrinter", false, false},
        {"netview/plan_paint.cpp", "QPainter", false, false},
        {"dialogs/work/worktable_ctr.cpp", "QString", false, false},
        {"dialogs/work/worktable_form.cpp", "QDialog", false, true},
        {"app/pertmainfm.cpp", "QMainWindow", false, true},
        {"plan/schedule.cpp", "vector", false, true},
        {"plan/schedule.cpp", "nowhere/thing.h", true, false},
        {"calendar/chart_frame.h", "explain/explanation_panel.h", true, true},
        {"calendar/chart_frame.h", "explain/explanation_panel_draw.h", true, false},
        {"platform/canvas.h", "explain/title_bar.h", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Violations({{c.file, 1, c.target, c.quoted}}).empty(), c.allowed) << c.file << " -> " << c.target;
}

} // namespace
