/*
 * Keeps single settings and the list of recent plan files in one INI file. Paths are passed around
 * as GBK text and turned into UTF-8 just before the file is touched. Number settings are written
 * through WriteQuietly and read through ReadNumber, which leaves the caller's variable as it was
 * when nothing usable is stored, so callers set their default first.
 */
#include "app/preferences.h"

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/programdir.h"
#include "platform/text.h"

namespace {

constexpr char kIniName[] = "vizeviIniFile.INI";
constexpr char kNotStored[] = "NULL";

std::string DiskPath(const std::string& gbkPath) { return platform::GbkToUtf8(gbkPath); }

} // namespace

std::string TPertInifile::GetIniFileName() { return platform::Utf8ToGbk(platform::WritableDir()) + kIniName; }

bool TPertInifile::IsPlainDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

void TPertInifile::WriteQuietly(const std::string& section, const std::string& key, const std::string& value)
{
    try {
        TIniFile(DiskPath(GetIniFileName())).WriteString(section, key, value);
    } catch (const std::exception&) {
        // A lost preference is not worth an interruption.
    }
}

// The length test comes before the conversion because std::stoll throws on numbers beyond its
// range. Ten digits always fit it: "2147483648" passes the length test and is dropped by the
// comparison, while "2147483647" is accepted.
void TPertInifile::ReadNumber(const std::string& section, const std::string& key, std::int32_t& value)
{
    const std::string path = DiskPath(GetIniFileName());
    if (!FileExists(path)) return;
    const std::string text = TIniFile(path).ReadString(section, key, kNotStored);
    if (text == kNotStored || !IsPlainDigits(text)) return;
    // A run of digits too long for 32 bits is no valid value either.
    if (text.size() > 10 || std::stoll(text) > INT32_MAX) return;
    value = static_cast<std::int32_t>(std::stoll(text));
}

void TPertInifile::WriteImeName(const std::string& name) { WriteQuietly("imename", name, "0"); }

void TPertInifile::ReadImeName(const std::string& name)
{
    const std::string path = DiskPath(GetIniFileName());
    if (!FileExists(path)) return;
    // A stored layout is read as before; there is no layout to activate here.
    (void)TIniFile(path).ReadString("imename", name, kNotStored);
}

void TPertInifile::WriteAddMode(std::int32_t mode) { WriteQuietly("WordbookSet", "addmode", std::to_string(mode)); }
void TPertInifile::ReadAddMode(std::int32_t& mode) { ReadNumber("WordbookSet", "addmode", mode); }
void TPertInifile::WriteWorktablePage(std::int32_t page)
{
    WriteQuietly("Worktablefm", "Activepage", std::to_string(page));
}
void TPertInifile::ReadWorktablePage(std::int32_t& page) { ReadNumber("Worktablefm", "Activepage", page); }

bool TAddFilemenu::LoadList(const std::string& iniPath)
{
    const std::string path = DiskPath(iniPath);
    if (!FileExists(path)) return false;
    // Cleared after the existence test, so a missing file keeps the list in memory.
    list_.clear();
    const TIniFile ini(path);
    for (std::int32_t i = 0; i < kLimit; ++i) {
        const std::string value = ini.ReadString("menuname", std::to_string(i), "");
        if (value == "-1") break;
        if (!value.empty() && FileExists(DiskPath(value))) list_.push_back(platform::GbkToUtf16(value));
    }
    return true;
}

void TAddFilemenu::AddFile(const std::string& iniPath, const UnicodeString& path)
{
    if (path.empty()) return;
    // Erasing before the insertion keeps a path from appearing twice and lets a repeated file move
    // up without pushing out the oldest entry.
    std::erase(list_, path);
    list_.push_front(path);
    if (static_cast<std::int32_t>(list_.size()) > kLimit) list_.pop_back();
    TIniFile ini(DiskPath(iniPath));
    for (std::size_t i = 0; i < list_.size(); ++i)
        ini.WriteString("menuname", std::to_string(i), platform::Utf16ToGbk(list_[i]));
    // The mark hides entries left over from a longer list: with three files it goes to key "3",
    // and LoadList stops there. With seven it goes to "7", past the last key read.
    ini.WriteString("menuname", std::to_string(list_.size()), "-1");
}
