// libFuzzer target: opens a plan file of any layout. A file that opens must be
// saved and opened again to an equal plan, and the two plans must save the same
// bytes; a file that is refused must leave nothing behind. Memory errors, leaks
// and undefined behaviour are caught by the sanitizers the target is built with.
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// The folder of this process's plan file, removed when the process ends
// normally (a process that stops at a finding leaves it to `make fuzz`, which
// points the temporary folder into the build folder).
class TPlanFolder {
public:
    TPlanFolder()
        : dir_(std::filesystem::temp_directory_path() / ("pertplan-fuzz-" + std::to_string(getpid()))),
          plan_((dir_ / "plan.prt").string())
    {
        std::filesystem::create_directories(dir_);
    }
    ~TPlanFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& PlanPath() const { return plan_; }

private:
    std::filesystem::path dir_;
    std::string plan_;
};

const std::string& PlanPath()
{
    static const TPlanFolder folder;
    return folder.PlanPath();
}

// The envelope's version text below "2" names the older layouts, whose stored
// schedule stands until the next calculation.
bool IsOlderLayout(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return false;
    std::int32_t length = 0;
    std::memcpy(&length, data, 4);
    if (length < 0 || static_cast<std::size_t>(length) > size - 4) return false;
    const std::string text(reinterpret_cast<const char*>(data) + 4, static_cast<std::size_t>(length));
    return TPertHeader::ParseFileVersion(text) < 2;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "plan-file round trip: %s\n", what);
    std::abort();
}

// The bytes the plan saves as; a save that fails is a finding.
std::string SavedBytes(Tpertgra& plan, const std::string& path)
{
    if (!TPertHeader(&plan).SaveToFile(path)) Fail("a plan that opened cannot be saved");
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged files answer with a message box: nobody is there to read it.
    SetMessageBoxHandler(
        [](const UnicodeString&, const UnicodeString&, unsigned flags) { return DefaultMessageBoxAnswer(flags); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = PlanPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Tpertgra plan;
    if (!TPertHeader(&plan).LoadFromFile(path)) return 0;
    SavedBytes(plan, path);
    Tpertgra again;
    if (!TPertHeader(&again).LoadFromFile(path)) Fail("a saved plan does not open again");
    if (IsOlderLayout(data, size)) plan.CalculateTimes();
    if (!plan.IsEqual(&again) || !again.IsEqual(&plan)) Fail("the plan opened again differs from the plan saved");
    // Saved once more, to the same name, each writes what the other does.
    if (SavedBytes(plan, path) != SavedBytes(again, path)) Fail("the plan opened again saves other bytes");
    return 0;
}
