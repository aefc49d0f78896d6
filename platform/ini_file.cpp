/*
 * Holds a settings file as a list of lines, each marked by ParseLine as a section header, a key
 * line or something else, and answers reads by scanning that list. The constructor loads the file;
 * a lookup finds the header, then searches for the key up to the next header, and the value is cut
 * out of the stored text at each read. A change edits the list and rewrites the whole file at
 * once. When that write throws, the list goes back to a copy taken before, so memory does not run
 * ahead of the disk.
 */
#include "platform/ini_file.h"

#include "platform/file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A text of blanks alone ends with b equal to e and gives an empty string.
std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Folds by range and not by toupper, so the locale has no say and bytes above 0x7F stay as they
// are.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Names, values and line breaks must not break the line structure of the file.
void CheckWritable(const std::string& text, bool isName)
{
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            throw EIniFileException("line break or zero byte in an ini file entry");
    }
    // ParseLine trims the names it reads, so a padded name would never match its own line again,
    // and each write of it would add another line.
    if (isName && (text.empty() || Trim(text).size() != text.size()))
        throw EIniFileException("empty or padded ini file name");
}

} // namespace

TIniFile::TIniFile(const std::string& path) : path_(path) { Load(); }

bool TIniFile::SameName(const std::string& a, const std::string& b)
{
    // Equal sizes also keep the reads of b[i] and b[i + 1] below in range.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(a[i]);
        // The pairs 0x81 0x41 and 0x81 0x61 are different characters, though their second bytes
        // are 'A' and 'a'. A lead byte at the very end has no partner and is compared alone.
        if (IsGbkLead(c) && i + 1 < a.size()) {
            // A double-byte character compares byte for byte, its trail byte unfolded.
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

TIniFile::Line TIniFile::ParseLine(const std::string& text)
{
    Line line;
    // The untrimmed text is kept because Save writes it back; only the name is normalised.
    line.text = text;
    const std::string t = Trim(text);
    if (t.empty() || t[0] == ';') return line;
    if (t[0] == '[') {
        // For "[Main] x" the bracket is at 5, so four characters from index 1 give "Main" and the
        // rest is ignored. Without a closing bracket the line stays kind 0.
        const std::size_t close = t.find(']');
        if (close != std::string::npos) {
            line.kind = 1;
            line.name = Trim(t.substr(1, close - 1));
        }
        return line;
    }
    // The first sign divides name and value: "a=b=c" is the key "a" with the value "b=c".
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) return line;
    line.kind = 2;
    line.name = Trim(t.substr(0, eq));
    return line;
}

// Expects a key line, which ParseLine marks only when it holds an equals sign, so the search here
// finds one.
std::string TIniFile::ValueOf(const Line& line)
{
    const std::size_t eq = line.text.find('=');
    std::string v = Trim(line.text.substr(eq + 1));
    // The size test keeps a lone quote from counting as both ends of a pair. Blanks inside the
    // quotes survive, as trimming came before.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

void TIniFile::Load()
{
    lines_.clear();
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t firstBreak = bytes.find('\n');
    // The first line break decides which kind Save writes; a file without one keeps the default of
    // the member.
    if (firstBreak != std::string::npos) lineBreak_ = (firstBreak > 0 && bytes[firstBreak - 1] == '\r') ? "\r\n" : "\n";
    endsWithBreak_ = bytes.empty() || bytes.back() == '\n';
    std::size_t start = 0;
    // A break at the very end makes no extra empty line: "a\nb\n" gives two lines, and
    // endsWithBreak_ remembers the last break.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::size_t cut = end;
        if (cut > start && bytes[cut - 1] == '\r') --cut;
        lines_.push_back(ParseLine(bytes.substr(start, cut - start)));
        start = end + 1;
    }
}

void TIniFile::Save()
{
    std::string bytes;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        bytes += lines_[i].text;
        if (i + 1 < lines_.size() || endsWithBreak_) bytes += lineBreak_;
    }
    // The conditions run in order, so Commit is reached only after every byte was written.
    TAtomicFile file(path_);
    if (file.Handle() == -1 ||
        FileWrite(file.Handle(), bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()) ||
        !file.Commit())
        throw EIniFileException("cannot write " + path_);
}

int TIniFile::FindSection(const std::string& section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == 1 && SameName(lines_[i].name, section)) return static_cast<int>(i);
    return -1;
}

int TIniFile::SectionEnd(int header) const
{
    // For the last section this is the line count, so callers can use the result as an exclusive
    // end and as an insert position.
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < lines_.size() && lines_[i].kind != 1) ++i;
    return static_cast<int>(i);
}

int TIniFile::FindKey(int header, const std::string& key) const
{
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[static_cast<std::size_t>(i)].kind == 2 && SameName(lines_[static_cast<std::size_t>(i)].name, key))
            return i;
    return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const int header = FindSection(section);
    if (header < 0) return def;
    const int at = FindKey(header, key);
    return at < 0 ? def : ValueOf(lines_[static_cast<std::size_t>(at)]);
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const
{
    // A missing key and an empty value look the same here, and both give the default.
    const std::string text = ReadString(section, key, "");
    if (text.empty()) return def;
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int base = 10;
    // After a lone sign i equals the size, which compare accepts; the test below then returns the
    // default, as it does for a bare "0x".
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.size()) return def;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return def;
        // The limit is tested after each digit, so the 64-bit value cannot overflow however long
        // the text is.
        value = value * base + digit;
        // Hexadecimal texts may spell the whole 32-bit pattern; decimal ones must fit.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL)) return def;
    }
    // The bits are taken over as they are: "0xFFFFFFFF" gives -1, and so does "-0x1".
    if (base == 16) return static_cast<std::int32_t>(static_cast<std::uint32_t>(negative ? -value : value));
    if (negative) value = -value;
    // The loop lets 2147483648 through because -2147483648 is valid; without the minus sign it is
    // refused here.
    if (value > INT32_MAX) return def;
    return static_cast<std::int32_t>(value);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    // Any number other than zero is true; a word such as "true" is no number and gives the
    // default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // All checks come before the first change, so a refused entry leaves the list untouched.
    CheckWritable(section, true);
    CheckWritable(key, true);
    CheckWritable(value, false);
    const std::vector<Line> before = lines_;
    int header = FindSection(section);
    if (header < 0) {
        // A new section at the end, set off from what stands before it by a blank line.
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(ParseLine(""));
        lines_.push_back(ParseLine("[" + section + "]"));
        header = static_cast<int>(lines_.size()) - 1;
    }
    const int at = FindKey(header, key);
    if (at >= 0) {
        Line& line = lines_[static_cast<std::size_t>(at)];
        // The name keeps the spelling it has in the file, even when the caller's differs in case.
        // Kind and name stay valid, so the line needs no new parse.
        line.text = line.name + "=" + value;
    } else {
        // After the last key or other non-blank line of the section, before trailing blank lines.
        int insert = SectionEnd(header);
        while (insert > header + 1 && Trim(lines_[static_cast<std::size_t>(insert - 1)].text).empty()) --insert;
        // With a header at 0, a key at 1, a blank line at 2 and the next header at 3, the new line
        // goes in at 2.
        lines_.insert(lines_.begin() + insert, ParseLine(key + "=" + value));
    }
    try {
        Save();
    } catch (...) {
        lines_ = before;
        throw;
    }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const int header = FindSection(section);
    return header >= 0 && FindKey(header, key) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const
{
    std::vector<std::string> keys;
    const int header = FindSection(section);
    if (header < 0) return keys;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[static_cast<std::size_t>(i)].kind == 2) keys.push_back(lines_[static_cast<std::size_t>(i)].name);
    return keys;
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.kind == 1) names.push_back(line.name);
    return names;
}

void TIniFile::EraseSection(const std::string& section)
{
    const int header = FindSection(section);
    if (header < 0) return;
    const std::vector<Line> before = lines_;
    // The comments and blank lines below the header go with it, up to the next header.
    lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
    try {
        Save();
    } catch (...) {
        lines_ = before;
        throw;
    }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    const int header = FindSection(section);
    if (header < 0) return;
    const int at = FindKey(header, key);
    if (at < 0) return;
    const std::vector<Line> before = lines_;
    lines_.erase(lines_.begin() + at);
    try {
        Save();
    } catch (...) {
        lines_ = before;
        throw;
    }
}
