/*
 * Gives tests their surroundings: a Qt application, known folders, a temporary locale, scratch
 * directories and conversions between bytes, hex text and files. WriteBytes and ReadBytes combine
 * these, running a callback on a handle to a file in a TempDir that is deleted when they return.
 */
#include "tests/support/test_support.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <QApplication>
#include <sstream>
#include <vector>

namespace testsupport {

void EnsureQtApp()
{
    if (QApplication::instance()) return;
    // A platform already chosen in the environment wins over offscreen.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "pertplan-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down after main has returned is not safe.
    new QApplication(argc, argv);
}

std::string SourceFolder() { return PERTPLAN_SOURCE_DIR; }

std::string SampleFolder() { return (std::filesystem::path(PERTPLAN_SOURCE_DIR) / "data" / "Sample").string(); }

std::string SamplePlanPath(const std::string& name) { return (std::filesystem::path(SampleFolder()) / name).string(); }

std::string TestOutputPath(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(PERTPLAN_BINARY_DIR) / "test-output";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

ScopedLocale::ScopedLocale(const char* name) : name_(name)
{
    const char* before = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the returned string.
    before_ = before ? before : "C";
    if (!std::setlocale(LC_ALL, name)) return;
    usable_ = std::localeconv()->decimal_point[0] == ',';
    // The locale exists but has no decimal comma, so the change is undone here; the destructor
    // restores only when usable_ is set.
    if (!usable_) std::setlocale(LC_ALL, before_.c_str());
}

ScopedLocale::~ScopedLocale()
{
    if (usable_) std::setlocale(LC_ALL, before_.c_str());
}

std::string ScopedLocale::Missing() const
{
    return "the locale " + name_ +
           " with a decimal comma is not installed on this machine (scripts/install-deps.sh generates it)";
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pertplan-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
    // buffer. If it fails, path_ stays empty and the destructor removes nothing.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up give a digit index of 8 to 15 and not a negative
        // one: 0xCB becomes digits 12 and 11, "CB".
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (i) out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

} // namespace testsupport

#include "platform/file.h"

namespace testsupport {

std::string WriteBytes(const std::function<void(int handle)>& writer)
{
    TempDir dir;
    const std::string path = dir.File("bytes.bin");
    int h = FileCreate(path);
    writer(h);
    // Closed before reading back, so that the content is complete on disk.
    FileClose(h);
    return ReadAll(path);
}

bool ReadBytes(const std::string& bytes, const std::function<void(int handle)>& reader, std::int64_t* bytesLeft)
{
    TempDir dir;
    const std::string path = dir.File("bytes.bin");
    WriteAll(path, bytes);
    int h = FileOpen(path, fmOpenRead);
    reader(h);
    // The damage mark and the bytes left belong to the open handle, so both are asked for before
    // it is closed.
    bool damaged = FileIsDamaged(h);
    if (bytesLeft) *bytesLeft = FileBytesLeft(h);
    FileClose(h);
    return damaged;
}

std::string Bytes(const std::string& hex)
{
    std::string out;
    int nibbles = 0;
    unsigned value = 0;
    for (char c : hex) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        // Anything but a hex digit is skipped, even between the two digits of a pair. For "4F" the
        // value goes from 4 to 4 * 16 + 15 = 79; a single digit left at the end yields no byte.
        if (d < 0) continue;
        value = value * 16 + static_cast<unsigned>(d);
        if (++nibbles == 2) {
            out.push_back(static_cast<char>(value));
            nibbles = 0;
            value = 0;
        }
    }
    return out;
}

} // namespace testsupport
