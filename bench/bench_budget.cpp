// Budget imports from the file to the filled tree of a document window
// (offscreen): a dBase table of 50 000 rows, and an Access database of 10 000
// bill records, 200 000 consumption rows and 5 000 prices.
#include "app/pertfm.h"
#include "platform/budget_table.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/wordbook/jet4_writer.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The initialiser of the static pointer runs on the first call only, so each benchmark may call
// this freely. The argument count and array are static because QApplication keeps referring to
// them for as long as it lives.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "bench_budget";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Has to precede the application object, which picks its platform when constructed. The
        // final 0 keeps a value already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        SetAccessCodePage();
        // The completion message is answered at once.
        SetMessageBoxHandler([](const UnicodeString&, const UnicodeString&, unsigned) { return IDOK; });
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Flips every bit of every byte, so 0x41 becomes 0xBE, and a second pass restores the text. The
// length stays the same, which lets the result fit the same field width.
std::string Inverted(const std::string& gbk)
{
    std::string out = gbk;
    for (char& c : out) c = static_cast<char>(~static_cast<unsigned char>(c));
    return out;
}

// 50 sections of 10 subsections of 25 items, each item with three resource
// rows: 50 550 rows.
const std::string& DbaseTable()
{
    // Built once per run and kept as a static, so the returned reference stays valid and later
    // calls cost no file writing.
    static const std::string path = [] {
        const std::string p = "/tmp/pertplan-bench-budget.dbf";
        DBFHandle h = DBFCreateEx(p.c_str(), "CP936");
        const char* names[] = {"类别", "编号", "名称", "单位", "单价", "数量"};
        // The first four fields are text and the last two numbers with 3 decimals. All are 10 wide
        // except the name at index 2, which has 40.
        for (int i = 0; i < 6; ++i)
            DBFAddField(h, platform::Utf8ToGbk(names[i]).c_str(), i < 4 ? FTString : FTDouble, i == 2 ? 40 : 10,
                        i < 4 ? 0 : 3);
        int r = 0;
        // Appends one record at index r and moves r on. Unit and price are the same in every row;
        // the name alone is stored inverted.
        auto row = [&](const char* kind, const std::string& number, const std::string& name, double amount) {
            DBFWriteStringAttribute(h, r, 0, kind);
            DBFWriteStringAttribute(h, r, 1, number.c_str());
            DBFWriteStringAttribute(h, r, 2, Inverted(platform::Utf8ToGbk(name)).c_str());
            DBFWriteStringAttribute(h, r, 3, "m3");
            DBFWriteDoubleAttribute(h, r, 4, 12.5);
            DBFWriteDoubleAttribute(h, r, 5, amount);
            ++r;
        };
        // An item with its resources makes 4 rows, a subsection 1 + 25 × 4 = 101, a section 1 + 10
        // × 101 = 1011, and 50 sections 50 550.
        for (int s = 0; s < 50; ++s) {
            row("1", "", "分部" + std::to_string(s), 0);
            for (int t = 0; t < 10; ++t) {
                row("2", "", "分项" + std::to_string(t), 0);
                for (int i = 0; i < 25; ++i) {
                    row("0", "", "清单项目" + std::to_string(i), i);
                    row("A", "R1", "普工", 3);
                    row("B", "R2", "水泥", 1.5);
                    row("C", "R3", "搅拌机", 0.5);
                }
            }
        }
        // Closing writes out what the library still buffers, so it must come before the path is
        // handed to a reader.
        DBFClose(h);
        return p;
    }();
    return path;
}

// 500 sections of 19 items; 20 consumption rows per item and 10 per section
// (195 000), codes among 5 000 prices.
const std::string& AccessDatabase()
{
    static const std::string path = [] {
        using jet4::TColumnType;
        // Row values are given as text in the order of these columns, numbers included. FID holds
        // the DM of the section an item belongs to, and 0 for a section.
        jet4::TTable bill{"工程量清单计价表",
                          {{"FID", TColumnType::Integer32},
                           {"DM", TColumnType::Integer32},
                           {"XMM", TColumnType::Text},
                           {"DW", TColumnType::Text},
                           {"SL", TColumnType::Double}},
                          {}};
        jet4::TTable consumption{"清单项工料机耗量表",
                                 {{"DM", TColumnType::Integer32},
                                  {"CLH", TColumnType::Text},
                                  {"HJXHL", TColumnType::Double},
                                  {"GLJZC", TColumnType::Integer32}},
                                 {}};
        jet4::TTable price{"工料机价格表",
                           {{"CLH", TColumnType::Text},
                            {"CLM", TColumnType::Text},
                            {"DW", TColumnType::Text},
                            {"DJ", TColumnType::Double},
                            {"GLJZC", TColumnType::Text}},
                           {}};
        char code[16];
        for (int p = 0; p < 5000; ++p) {
            // Padding to five digits makes the codes agree as text with those of the consumption
            // rows: 7 is "00007" in both tables.
            std::snprintf(code, sizeof code, "%05d", p);
            price.rows.push_back({code, "材料" + std::to_string(p), "t", "12.5", p % 3 == 0 ? "A" : "B"});
        }
        // Sections and items share this one numbering. It starts at 1, so no record has the 0 that
        // marks a section's FID.
        int dm = 0;
        int c = 0;
        auto uses = [&](int record, int count) {
            for (int k = 0; k < count; ++k) {
                // 7919 and 5000 have no common factor, so the codes run through all 5000 prices
                // before one repeats: 00000, 02919, 00838 and so on. The largest product, 194 999
                // × 7919, is about 1.54 billion and still fits a 32-bit int.
                std::snprintf(code, sizeof code, "%05d", (c++ * 7919) % 5000);
                consumption.rows.push_back({std::to_string(record), code, "2.5", k % 4 == 0 ? "1" : ""});
            }
        };
        for (int s = 0; s < 500; ++s) {
            // The first section is 1 with items 2 to 20, the second 21; 500 sections give 10 000
            // records.
            const int section = ++dm;
            bill.rows.push_back({"0", std::to_string(section), "分部" + std::to_string(s), "", "0"});
            uses(section, 10);
            for (int i = 0; i < 19; ++i) {
                const int item = ++dm;
                bill.rows.push_back({std::to_string(section), std::to_string(item), "清单项目", "m3", "10"});
                uses(item, 20);
            }
        }
        const std::string p = "/tmp/pertplan-bench-budget.mdb";
        jet4::WriteDatabase(p, {bill, consumption, price});
        return p;
    }();
    return path;
}

// The path arrives ready made, so writing the test file is outside the timed loop.
void ImportInto(benchmark::State& state, const std::string& path)
{
    EnsureApp();
    // Declared before the window that holds its address, so it is destroyed after it.
    TDocumentHost host;
    Tpertfm window(std::make_unique<Tpertgra>(), &host);
    // One window serves all passes, so an import after the first starts from the tree the previous
    // one left.
    for (auto _ : state) {
        window.ImportBudgetFile(path);
        benchmark::DoNotOptimize(window.BudgetTree()->topLevelItemCount());
    }
    // Counts the items of all levels after the timing, where topLevelItemCount sees only the top
    // one; an import that filled nothing shows as 0.
    int items = 0;
    for (QTreeWidgetItemIterator it(window.BudgetTree()); *it; ++it) ++items;
    state.counters["items"] = items;
}

void BM_ImportDbaseTable(benchmark::State& state) { ImportInto(state, DbaseTable()); }
BENCHMARK(BM_ImportDbaseTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportAccessDatabase(benchmark::State& state) { ImportInto(state, AccessDatabase()); }
BENCHMARK(BM_ImportAccessDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// The reading of the three tables alone, without the tree.
void BM_ReadAccessTables(benchmark::State& state)
{
    EnsureApp();
    const std::string& path = AccessDatabase();
    for (auto _ : state) {
        // Made anew in each pass, so no pass finds earlier rows, and freeing the tables is part of
        // the time measured.
        std::vector<TBudgetTable> tables;
        ReadAccessTables(path, {"工程量清单计价表", "清单项工料机耗量表", "工料机价格表"}, tables);
        benchmark::DoNotOptimize(tables.data());
    }
}
BENCHMARK(BM_ReadAccessTables)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
