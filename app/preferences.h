// The preferences file "vizeviIniFile.INI" in the folder of the program's files,
// and the list of recently used plan files kept in it.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Single preferences, each read or written with the file opened and closed
// within the call; nothing is cached.
class TPertInifile {
public:
    TPertInifile() = default;
    ~TPertInifile() = default;

    // The full path of the preferences file, as GBK text.
    static std::string GetIniFileName();

    // The keyboard layout of the named edit. This platform has no layouts to
    // switch: the value written is 0 and a stored value activates nothing.
    void WriteImeName(const std::string& name);
    void ReadImeName(const std::string& name);

    // How work names reach the dictionary: 0 automatically, 1 only by hand.
    void WriteAddMode(std::int32_t mode);
    // Overwrites the value only with a stored plain run of digits.
    void ReadAddMode(std::int32_t& mode);
    // The page of the work information dialog that was open last.
    void WriteWorktablePage(std::int32_t page);
    void ReadWorktablePage(std::int32_t& page);

    // The rule of the number reads: a non-empty run of the digits 0 to 9.
    static bool IsPlainDigits(const std::string& text);

private:
    // Writes a value; errors are swallowed, the caller learns nothing.
    static void WriteQuietly(const std::string& section, const std::string& key, const std::string& value);
    static void ReadNumber(const std::string& section, const std::string& key, std::int32_t& value);
};

// The recent-files list: most recent first, at most seven entries, stored under
// the keys "0", "1", ... of section "menuname" with "-1" after the last one.
class TAddFilemenu {
public:
    static constexpr std::int32_t kLimit = 7;

    TAddFilemenu() = default;

    // Reads the list from the preferences file (path in GBK): keys "0" to "6"
    // up to the end mark; empty entries and files that no longer exist are
    // skipped. False, the list unchanged, when the file does not exist.
    bool LoadList(const std::string& iniPath);
    // Records the file as the most recent one and writes the whole list. An
    // entry equal to the path (case included) moves to the front: the list
    // keeps no empty entries, and neither does the file. Throws
    // EIniFileException when the list cannot be written.
    void AddFile(const std::string& iniPath, const UnicodeString& path);

    const std::deque<UnicodeString>& Entries() const { return list_; }

private:
    std::deque<UnicodeString> list_;
};
