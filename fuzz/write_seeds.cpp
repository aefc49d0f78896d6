// Writes the seed corpus of the plan-file fuzz target into the folder named on
// the command line: plans the tests build, saved as current files, and the
// same sections in the envelopes and layouts of older files.
#include "platform/messagebox.h"
#include "tests/file/older_layout_bytes.h"
#include "tests/file/plan_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace filetest;

namespace {

void Put(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Saved(Tpertgra& plan, const std::filesystem::path& dir)
{
    const std::string path = (dir / "scratch.prt").string();
    if (!Save(plan, path)) return {};
    std::string bytes = FileBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

// Time-scaled networks whose nodes stand closer than the node spacing:
// nodes sharing a time on colliding rows, and half- and quarter-day works
// that put the next node just after the one before, one push leading to the
// next along a chain. Opened from an older layout, such plans go through the
// spacing pass that pushes close nodes apart.
std::unique_ptr<Tpertgra> CrowdedPlan(bool chain)
{
    auto plan = std::make_unique<Tpertgra>();
    Net net(*plan, 7);
    if (chain) {
        net.Work(0, 1, 5.0, "a");
        net.Work(1, 2, 0.25, "b");
        net.Work(2, 3, 0.25, "c");
        net.Work(3, 4, 0.25, "d");
        net.Work(0, 5, 5.25, "e");
        net.Work(5, 4, 0.5, "f");
        net.Work(4, 6, 3.0, "g");
        net.Work(1, 6, 2.0, "h");
    } else {
        net.Work(0, 1, 5.0, "a");
        net.Work(0, 2, 5.0, "b");
        net.Work(1, 3, 0.5, "c");
        net.Work(2, 3, 0.25, "d");
        net.Work(3, 4, 5.0, "e");
        net.Work(2, 5, 5.5, "f");
        net.Work(4, 6, 2.0, "g");
        net.Work(5, 6, 1.0, "h");
    }
    plan->RenumberAndRecalculate();
    plan->SetViewKind(1);
    return plan;
}

// The section of a current file in the envelope of program version 1.55.
std::string InOlderEnvelope(const std::string& current)
{
    return Envelope("1.55", current.substr(5, current.size() - 9));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // A seed that fails to open would otherwise wait for somebody to read why.
    SetMessageBoxHandler(
        [](const UnicodeString&, const UnicodeString&, unsigned flags) { return DefaultMessageBoxAnswer(flags); });
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    Tpertgra empty;
    Put(dir, "empty.prt", Saved(empty, dir));
    auto rich = RichPlan();
    const std::string current = Saved(*rich, dir);
    Put(dir, "rich.prt", current);
    Put(dir, "rich-1.55.prt", InOlderEnvelope(current));
    Put(dir, "section-v2.prt", Envelope("2", VersionTwoSection()));
    Put(dir, "work-data-v2.prt", Envelope("2", SectionWithOlderWorkData()));
    for (const char* version : {"1.1", "1.2", "1.3", "1.52", "1.54"})
        Put(dir, std::string("oldest-") + version + ".prt",
            Envelope(version, OldestFile(std::stod(version), {5, 0, 9})));
    for (bool chain : {false, true}) {
        auto crowded = CrowdedPlan(chain);
        const std::string name = chain ? "crowded-chain-1.55.prt" : "crowded-1.55.prt";
        Put(dir, name, InOlderEnvelope(Saved(*crowded, dir)));
        // A seed that opens without pushing a node apart misses its purpose.
        const auto opened = Open((dir / name).string());
        if (!opened || opened->GetDisplacements().empty()) {
            std::fprintf(stderr, "%s: the spacing pass moved no node\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
