#include "jet4_writer.h"

#include "platform/text.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace jet4 {

namespace {

constexpr std::size_t kPage = 4096;
using TPage = std::array<unsigned char, kPage>;

void Put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, std::uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

void Append16(std::vector<unsigned char>& b, std::uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

void Append32(std::vector<unsigned char>& b, std::uint32_t v)
{
    Append16(b, v & 0xFFFF);
    Append16(b, v >> 16);
}

// UCS-2 of a UTF-8 text, little-endian.
std::vector<unsigned char> Ucs2(const std::string& utf8)
{
    std::vector<unsigned char> bytes;
    for (char16_t c : platform::Utf8ToUtf16(utf8)) Append16(bytes, c);
    return bytes;
}

// The stored form of a text value: compressed (0xFF 0xFE, then one byte a
// character) when every character has a zero high byte and is not 0, else
// plain UCS-2.
std::vector<unsigned char> TextValue(const std::string& utf8, bool compress)
{
    const std::u16string text = platform::Utf8ToUtf16(utf8);
    bool compressible = compress;
    for (char16_t c : text)
        if (c == 0 || c > 0xFF) compressible = false;
    if (!compressible) return Ucs2(utf8);
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    for (char16_t c : text) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

bool IsFixed(TColumnType type) { return type != TColumnType::Text; }
std::uint32_t FixedSize(TColumnType type) { return type == TColumnType::Double ? 8 : 4; }
unsigned char TypeCode(TColumnType type)
{
    switch (type) {
    case TColumnType::Integer32: return 0x04;
    case TColumnType::Double: return 0x07;
    case TColumnType::Text: return 0x0A;
    }
    return 0;
}

// One row as a Jet 4 data page stores it: column count, fixed values, variable
// values, their offsets from the last to the first after the end offset, the
// count of variable columns and the null mask.
std::vector<unsigned char> EncodeRow(const TTable& table, const std::vector<std::string>& values, bool compress)
{
    const std::size_t n = table.columns.size();
    std::vector<unsigned char> row;
    Append16(row, static_cast<std::uint32_t>(n));
    std::vector<unsigned char> mask((n + 7) / 8, 0);
    for (std::size_t c = 0; c < n; ++c) {
        const TColumn& column = table.columns[c];
        if (!IsFixed(column.type)) continue;
        const std::string& value = c < values.size() ? values[c] : std::string();
        if (!value.empty()) mask[c / 8] |= static_cast<unsigned char>(1u << (c % 8));
        if (column.type == TColumnType::Double) {
            const double d = value.empty() ? 0.0 : std::strtod(value.c_str(), nullptr);
            unsigned char bytes[8];
            std::memcpy(bytes, &d, 8);
            row.insert(row.end(), bytes, bytes + 8);
        } else {
            Append32(row, static_cast<std::uint32_t>(value.empty() ? 0 : std::strtol(value.c_str(), nullptr, 10)));
        }
    }
    std::vector<std::uint32_t> offsets;
    std::size_t variable = 0;
    for (std::size_t c = 0; c < n; ++c) {
        if (IsFixed(table.columns[c].type)) continue;
        ++variable;
        const std::string& value = c < values.size() ? values[c] : std::string();
        offsets.push_back(static_cast<std::uint32_t>(row.size()));
        if (value.empty()) continue;
        mask[c / 8] |= static_cast<unsigned char>(1u << (c % 8));
        const std::vector<unsigned char> bytes = TextValue(value, compress);
        row.insert(row.end(), bytes.begin(), bytes.end());
    }
    if (variable > 0) {
        Append16(row, static_cast<std::uint32_t>(row.size())); // end of the variable values
        for (std::size_t i = offsets.size(); i-- > 0;) Append16(row, offsets[i]);
        Append16(row, static_cast<std::uint32_t>(variable));
    }
    row.insert(row.end(), mask.begin(), mask.end());
    return row;
}

// Data pages: rows laid from the end of the page towards its header.
class TDataPages {
public:
    explicit TDataPages(std::uint32_t tablePage) : tablePage_(tablePage) {}

    bool Add(const std::vector<unsigned char>& row)
    {
        if (pages_.empty() || !Fits(row.size())) NewPage();
        if (!Fits(row.size())) return false;
        TPage& page = pages_.back();
        const std::size_t count = page[12] | page[13] << 8;
        end_ -= row.size();
        std::memcpy(page.data() + end_, row.data(), row.size());
        Put16(page.data() + 14 + 2 * count, static_cast<std::uint32_t>(end_));
        Put16(page.data() + 12, static_cast<std::uint32_t>(count + 1));
        Put16(page.data() + 2, static_cast<std::uint32_t>(end_ - 14 - 2 * (count + 1)));
        return true;
    }
    std::vector<TPage>& Pages() { return pages_; }

private:
    bool Fits(std::size_t size) const
    {
        const std::size_t count = pages_.back()[12] | pages_.back()[13] << 8;
        return 14 + 2 * (count + 1) + size <= end_;
    }
    void NewPage()
    {
        pages_.emplace_back();
        TPage& page = pages_.back();
        page.fill(0);
        page[0] = 0x01;
        page[1] = 0x01;
        Put32(page.data() + 4, tablePage_);
        end_ = kPage;
    }

    std::uint32_t tablePage_;
    std::vector<TPage> pages_;
    std::size_t end_ = kPage;
};

// The table definition page: the definition block, the columns, their
// names, and the end of the list of variable columns' maps.
TPage DefinitionPage(const TTable& table, std::uint32_t mapPage, bool system)
{
    TPage page{};
    page[0] = 0x02;
    page[1] = 0x01;
    std::uint32_t variable = 0;
    for (const TColumn& c : table.columns)
        if (!IsFixed(c.type)) ++variable;
    const auto n = static_cast<std::uint32_t>(table.columns.size());
    const auto rows = static_cast<std::uint32_t>(table.rows.size());
    Put32(&page[12], rows);
    Put32(&page[16], rows);
    page[24] = 0x01;
    page[40] = system ? 0x53 : 0x4E;
    Put16(&page[41], n);
    Put16(&page[43], variable);
    Put16(&page[45], n);
    Put32(&page[55], mapPage << 8);      // row 0 of the map page: pages used
    Put32(&page[59], mapPage << 8 | 1u); // row 1: pages with free space
    std::size_t at = 63;
    std::uint32_t fixedOffset = 0;
    std::uint32_t variableNumber = 0;
    for (std::uint32_t c = 0; c < n; ++c) {
        const TColumn& column = table.columns[c];
        unsigned char* e = &page[at];
        e[0] = TypeCode(column.type);
        Put16(e + 5, c);
        Put16(e + 9, c);
        if (IsFixed(column.type)) {
            Put16(e + 7, 0);
            e[15] = 0x03; // fixed, may be null
            Put16(e + 21, fixedOffset);
            Put16(e + 23, FixedSize(column.type));
            fixedOffset += FixedSize(column.type);
        } else {
            Put16(e + 7, variableNumber++);
            Put16(e + 11, 0x409); // general sort order
            e[15] = 0x02;         // may be null
            e[16] = 0x01;         // texts may be compressed
            Put16(e + 23, 510);
        }
        at += 25;
    }
    for (const TColumn& column : table.columns) {
        const std::vector<unsigned char> name = Ucs2(column.name);
        Put16(&page[at], static_cast<std::uint32_t>(name.size()));
        std::memcpy(&page[at + 2], name.data(), name.size());
        at += 2 + name.size();
    }
    Put16(&page[at], 0xFFFF);
    at += 2;
    Put32(&page[8], static_cast<std::uint32_t>(at - 8));
    Put16(&page[2], static_cast<std::uint32_t>(kPage - at - 8));
    return page;
}

// A page holding the two usage maps of a table: a bit for every page of
// the table's data from page 0 on.
TPage MapPage(std::uint32_t tablePage, std::uint32_t firstData, std::uint32_t dataCount)
{
    std::vector<unsigned char> map{0x00, 0, 0, 0, 0};
    map.resize(5 + (firstData + dataCount) / 8 + 1, 0);
    for (std::uint32_t p = firstData; p < firstData + dataCount; ++p)
        map[5 + p / 8] |= static_cast<unsigned char>(1u << (p % 8));
    TDataPages pages(tablePage);
    pages.Add(map);
    pages.Add(map);
    TPage page = pages.Pages().front();
    Put32(page.data() + 4, 0);
    return page;
}

void Rc4(const unsigned char* key, std::size_t keyLength, unsigned char* data, std::size_t length)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[static_cast<std::size_t>(i) % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t k = 0, i = 0, j = 0; k < length; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

// The database definition page: Jet 4, its header block masked as readers
// expect (all zero beneath the mask: no database key, no password).
TPage DefinitionOfDatabase()
{
    TPage page{};
    page[1] = 0x01;
    std::memcpy(&page[4], "Standard Jet DB", 15);
    page[0x14] = 0x01;
    const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    Rc4(key, 4, &page[0x18], 128);
    return page;
}

struct TPlacedTable {
    TPlacedTable(const TTable* t, bool s) : table(t), system(s) {}
    const TTable* table;
    bool system;
    std::uint32_t definition = 0, map = 0, firstData = 0;
    std::vector<TPage> data;
};

bool Place(TPlacedTable& placed, std::uint32_t& next, bool compress)
{
    placed.definition = next++;
    placed.map = next++;
    TDataPages pages(placed.definition);
    for (const auto& row : placed.table->rows)
        if (!pages.Add(EncodeRow(*placed.table, row, compress))) return false;
    placed.firstData = next;
    placed.data = std::move(pages.Pages());
    next += static_cast<std::uint32_t>(placed.data.size());
    return true;
}

} // namespace

bool WriteDatabase(const std::string& path, const std::vector<TTable>& tables, bool compressTexts)
{
    // Pages: 0 the database, 1 unused, 2 the catalog's definition, then the
    // catalog's map and data, then each table's definition, map and data.
    TTable catalog{"MSysObjects",
                   {{"Id", TColumnType::Integer32},
                    {"Name", TColumnType::Text},
                    {"Type", TColumnType::Integer32},
                    {"Flags", TColumnType::Integer32},
                    {"LvProp", TColumnType::Text}},
                   {}};
    std::vector<TPlacedTable> placed;
    for (const TTable& t : tables) placed.emplace_back(&t, false);
    // The catalog's rows name the user tables' definition pages, known once
    // the catalog's own pages are counted: its rows are small, so its size
    // does not depend on the page numbers.
    for (const TTable& t : tables) catalog.rows.push_back({"0", t.name, "1", "0", ""});
    std::uint32_t next = 2;
    TPlacedTable catalogPlaced(&catalog, true);
    if (!Place(catalogPlaced, next, compressTexts)) return false;
    for (TPlacedTable& p : placed)
        if (!Place(p, next, compressTexts)) return false;
    for (std::size_t i = 0; i < tables.size(); ++i) catalog.rows[i][0] = std::to_string(placed[i].definition);
    next = 2;
    if (!Place(catalogPlaced, next, compressTexts)) return false;

    std::vector<TPage> file(1, DefinitionOfDatabase());
    file.emplace_back();
    file.back().fill(0);
    placed.insert(placed.begin(), std::move(catalogPlaced));
    for (const TPlacedTable& p : placed) {
        file.push_back(DefinitionPage(*p.table, p.map, p.system));
        file.push_back(MapPage(p.definition, p.firstData, static_cast<std::uint32_t>(p.data.size())));
        file.insert(file.end(), p.data.begin(), p.data.end());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const TPage& page : file) out.write(reinterpret_cast<const char*>(page.data()), kPage);
    return static_cast<bool>(out);
}

} // namespace jet4
