// Helpers shared by the tests.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The one Qt application of a test process, created on first use (offscreen).
void EnsureQtApp();

// A fresh, empty folder for the test, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The root of the source tree.
std::string SourceFolder();
// The folder of the sample plans in the source tree, and one sample in it.
std::string SampleFolder();
std::string SamplePlanPath(const std::string& name);
// A file in the build's test-output folder (made when missing), where tests
// leave the pictures and files a developer looks at.
std::string TestOutputPath(const std::string& name);

// A locale whose numbers have a decimal comma; scripts/install-deps.sh generates it.
inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";

// Every category of the C library's locale set to the named locale while the
// object lives, then the locale before it back. Usable() is false, and nothing
// changed, when the machine lacks the locale or its numbers have no comma;
// Missing() says so for a skipped test.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool Usable() const { return usable_; }
    std::string Missing() const;

private:
    std::string name_;
    std::string before_;
    bool usable_ = false;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
// Bytes written as hexadecimal pairs separated by spaces, for readable failures.
std::string Hex(const std::string& bytes);

} // namespace testsupport

#include <functional>

namespace testsupport {

// The bytes a writer puts into a file through a handle.
std::string WriteBytes(const std::function<void(int handle)>& writer);
// Runs a reader on a file holding the bytes; returns true when the file ended up
// marked damaged. bytesLeft receives what the reader did not consume.
bool ReadBytes(const std::string& bytes, const std::function<void(int handle)>& reader,
               std::int64_t* bytesLeft = nullptr);
// Bytes from hexadecimal pairs ("03 00 00 00 61"), spaces ignored.
std::string Bytes(const std::string& hex);

} // namespace testsupport
