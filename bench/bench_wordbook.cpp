// The dictionaries at the sizes a long-used installation reaches: a keystroke
// in the auto-complete edit to its filled list over 100 000 names (the kept
// list and, for comparison, the plain statement), the start-up merge of 10 000
// backup names, and the exit copy of 100 000 names.
#include "dialogs/wordbook/wordbook_auto_search_form.h"
#include "platform/programdir.h"
#include "platform/text.h"
#include "wordbook/pert_wordbook.h"
#include "wordbook/wordbook_search.h"
#include "wordbook/wordbook_seed.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Names of four to ten characters drawn from the words of construction works.
std::vector<TWordbookSeedRow> Names(std::size_t count, int custom, unsigned seed)
{
    static const char* const words[] = {"基础", "开挖", "回填", "浇筑", "钢筋", "模板", "砌筑", "抹灰", "防水",
                                        "屋面", "楼板", "墙体", "管道", "安装", "电气", "给水", "排水", "涂料",
                                        "门窗", "幕墙", "保温", "垫层", "桩基", "承台", "地梁", "吊顶", "地面"};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
    std::uniform_int_distribution<int> parts(2, 5);
    std::vector<TWordbookSeedRow> rows;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        for (int p = parts(rng); p > 0; --p) name += words[word(rng)];
        rows.push_back({name + std::to_string(i), "m3", custom, 1});
    }
    return rows;
}

class TBenchFolder {
public:
    TBenchFolder()
    {
        path_ = fs::temp_directory_path() / ("pertplan-bench-wordbook-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
        platform::SetProgramDirForTests(path_.string() + "/");
        SetWorknameWordbook(&book);
        fs::create_directories(fs::path(Disk(book.mainfile)).parent_path());
    }
    ~TBenchFolder()
    {
        platform::SetProgramDirForTests("");
        fs::remove_all(path_);
    }
    static std::string Disk(const std::string& gbk) { return platform::GbkToUtf8(gbk); }
    void Make(const std::string& gbkPath, const std::vector<TWordbookSeedRow>& rows) const
    {
        fs::remove(Disk(gbkPath));
        CreateWordbookDatabase(Disk(gbkPath), "workname", rows);
    }
    TPertWordbook book;

private:
    fs::path path_;
};

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_wordbook";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// One typed character (range 1) or two (range 2) to the filled drop-down list.
void BM_KeystrokeToFilledList(benchmark::State& state)
{
    App();
    TBenchFolder folder;
    folder.Make(folder.book.mainfile, Names(100000, 0, 1));
    QWidget window;
    TWordbookAutoSch edit(&window);
    edit.SetWordbook(folder.book);
    const std::string text = platform::Utf8ToGbk(state.range(0) == 1 ? "钢" : "钢筋");
    edit.FillList(text); // the first keystroke reads the names
    for (auto _ : state) {
        edit.FillList(text);
        benchmark::DoNotOptimize(edit.PopupList->count());
    }
    state.counters["listed"] = edit.PopupList->count();
}
BENCHMARK(BM_KeystrokeToFilledList)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same search as one statement on a new connection per keystroke.
void BM_PlainSearchStatement(benchmark::State& state)
{
    TBenchFolder folder;
    folder.Make(folder.book.mainfile, Names(100000, 0, 1));
    const std::string text = platform::Utf8ToGbk("钢筋");
    for (auto _ : state) {
        std::vector<UnicodeString> names;
        folder.book.SearchNames(text, names);
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_PlainSearchStatement)->Unit(benchmark::kMillisecond);

void BM_StartupMerge10000(benchmark::State& state)
{
    TBenchFolder folder;
    const std::vector<TWordbookSeedRow> shipped = Names(500, 0, 2);
    folder.Make(folder.book.backupfile, Names(10000, 1, 3));
    for (auto _ : state) {
        state.PauseTiming();
        folder.Make(folder.book.mainfile, shipped);
        state.ResumeTiming();
        folder.book.MergeCustomFromBackup();
    }
}
BENCHMARK(BM_StartupMerge10000)->Unit(benchmark::kMillisecond);

void BM_ExitCopy100000(benchmark::State& state)
{
    TBenchFolder folder;
    folder.Make(folder.book.mainfile, Names(100000, 1, 4));
    for (auto _ : state) benchmark::DoNotOptimize(folder.book.CopyToBackup());
}
BENCHMARK(BM_ExitCopy100000)->Unit(benchmark::kMillisecond);

} // namespace
