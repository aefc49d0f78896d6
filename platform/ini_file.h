// Settings files in the Windows ini form: "[section]" lines, "key=value" lines
// below them, everything else (comments, blank lines) kept as it stands.
//
// The rules the program's settings files rely on:
// - section and key names compare without regard to the case of ASCII letters;
//   the bytes of a GBK double-byte character are never folded (their second
//   byte may look like a letter);
// - names and values are trimmed of blanks; a value enclosed in a pair of
//   matching quotes is read without them;
// - the first section and the first key of a name count; a key written anew
//   goes after the last key of its section, a section written anew at the end;
// - every write goes to the disk at once (through a temporary file renamed
//   over the old one), and key order, comments and line breaks of the file stay.
// Texts are bytes as they stand in the file (GBK for this program's files);
// nothing is converted.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A write that could not reach the disk.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFile {
public:
    // The file at the path (in the file system's encoding); a missing file reads
    // as empty and is created by the first write.
    explicit TIniFile(const std::string& path);

    const std::string& FileName() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // A decimal number (with an optional sign) or a hexadecimal one ("0x1F",
    // "$1F"); anything else gives the default.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // Throw EIniFileException when the file cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // The keys of the section, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // True when the two names are the same name under the rules above.
    static bool SameName(const std::string& a, const std::string& b);

private:
    struct Line {
        std::string text; // the line as it stands, without its line break
        int kind = 0;     // 0 other, 1 section header, 2 key line
        std::string name; // section or key name, trimmed
    };

    void Load();
    void Save();
    // Index of the header line of the first section of that name, or -1.
    int FindSection(const std::string& section) const;
    // End of the section that starts at the header index: the next header or the end.
    int SectionEnd(int header) const;
    int FindKey(int header, const std::string& key) const;
    static Line ParseLine(const std::string& text);
    static std::string ValueOf(const Line& line);

    std::string path_;
    std::vector<Line> lines_;
    std::string lineBreak_ = "\r\n";
    bool endsWithBreak_ = true;
};
