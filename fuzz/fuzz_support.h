// What the fuzz targets of the readers share: a scratch folder per process
// for the file a reader is handed, the count of open descriptors, the
// message boxes a run shows, and the stop at a broken promise.
#pragma once

#include "platform/messagebox.h"
#include "platform/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fuzzsupport {

// The folder of this process's files, removed when the process ends normally
// (a process that stops at a finding leaves it to `make fuzz`, which points
// the temporary folder into the build folder).
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir_);
    }
    ~TScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The descriptors this process holds open (the listing's own included, which
// is the same at every count).
inline int OpenDescriptors()
{
    int count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

[[noreturn]] inline void Fail(const char* target, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

// Runs the step and stops when it leaves a descriptor open. A library may open
// a file once for good at its first use: the step runs again then, and only a
// descriptor that this run leaves open too is a finding.
template <class Step>
void CheckNoDescriptorLeft(const char* target, const Step& step)
{
    int before = OpenDescriptors();
    step();
    if (OpenDescriptors() == before) return;
    before = OpenDescriptors();
    step();
    if (OpenDescriptors() != before) Fail(target, "a descriptor stays open");
}

// The texts of the message boxes shown since the last Take, in UTF-8; every
// box is answered with its default button, as nobody is there to read it.
inline std::vector<std::string>& ShownMessages()
{
    static std::vector<std::string> shown;
    return shown;
}

inline void RecordMessageBoxes()
{
    SetMessageBoxHandler([](const UnicodeString& text, const UnicodeString&, unsigned flags) {
        ShownMessages().push_back(platform::Utf16ToUtf8(text));
        return DefaultMessageBoxAnswer(flags);
    });
}

inline std::vector<std::string> TakeMessages()
{
    std::vector<std::string> shown;
    shown.swap(ShownMessages());
    return shown;
}

} // namespace fuzzsupport
