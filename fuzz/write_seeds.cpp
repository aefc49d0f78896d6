// Writes the seed corpus of the plan-file fuzz target into the folder named on
// the command line: plans the tests build, saved as current files, and the
// same sections in the envelopes and layouts of older files.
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    Tpertgra empty;
    Put(dir, "empty.prt", Saved(empty, dir));
    auto rich = RichPlan();
    const std::string current = Saved(*rich, dir);
    Put(dir, "rich.prt", current);
    // The section of a current file inside the envelope of program version 1.55.
    Put(dir, "rich-1.55.prt", Envelope("1.55", current.substr(5, current.size() - 9)));
    Put(dir, "section-v2.prt", Envelope("2", VersionTwoSection()));
    Put(dir, "work-data-v2.prt", Envelope("2", SectionWithOlderWorkData()));
    for (const char* version : {"1.1", "1.2", "1.3", "1.52", "1.54"})
        Put(dir, std::string("oldest-") + version + ".prt",
            Envelope(version, OldestFile(std::stod(version), {5, 0, 9})));
    return 0;
}
