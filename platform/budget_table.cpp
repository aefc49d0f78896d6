/*
 * Turns the bytes of a dBase file into rows of cells that carry both a text and its number, and
 * holds the column lookup and number rules for such tables. The reader loads the file whole,
 * checks the sizes in the header, lists the fields with their offsets and then cuts each record by
 * that list. Rows added from texts get their numbers from the same parser as rows read from a
 * file.
 */
#include "platform/budget_table.h"

#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

int TBudgetTable::Column(const std::string& name) const
{
    // The comparison is by exact bytes; of two columns with the same name the first is found.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

std::int32_t TBudgetTable::Integer(std::size_t row, int column) const
{
    // Truncation goes toward zero, so -2.7 gives -2. NaN and values beyond the limits are handled
    // before the cast, which would be undefined for them: 3e9 gives 2147483647.
    const double v = std::trunc(Cell(row, column).number);
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

int TBudgetTable::AddColumn(const std::string& name)
{
    columns.push_back(name);
    // Cell does not check its indexes, so existing rows must grow with the columns; the new cells
    // are empty with number 0.
    for (auto& row : rows) row.resize(columns.size());
    return static_cast<int>(columns.size()) - 1;
}

void TBudgetTable::AddRow(const std::vector<std::string>& texts)
{
    std::vector<TBudgetCell> row(columns.size());
    // Missing texts leave empty cells, and texts beyond the last column are ignored.
    for (std::size_t i = 0; i < row.size() && i < texts.size(); ++i) {
        row[i].text = texts[i];
        row[i].number = ParseBudgetNumber(texts[i]);
    }
    rows.push_back(std::move(row));
}

double ParseBudgetNumber(const std::string& text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    // from_chars takes a minus sign but no plus, so the plus is stepped over here.
    if (b < e && text[b] == '+') ++b;
    if (b == e) return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // The number must reach the end of the trimmed text: "12 kg" gives 0, not 12. The finite test
    // turns "inf" and "nan", which from_chars accepts, into 0.
    if (ec != std::errc() || end != text.data() + e || !std::isfinite(value)) return 0;
    return value;
}

// ---- dBase ----

namespace {

std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct TDbfField {
    std::size_t offset; // in the record, after the deletion flag
    std::size_t width;
    char type;
};

} // namespace

bool ReadDbaseTable(const std::string& utf8Path, TBudgetTable& table)
{
    table = TBudgetTable();
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() < 33) return false;
    const std::uint32_t count = Le32(&bytes[4]);
    const std::size_t headerLength = Le16(&bytes[8]);
    const std::size_t recordLength = Le16(&bytes[10]);
    if (headerLength < 33 || headerLength > bytes.size() || recordLength < 1) return false;

    std::vector<TDbfField> fields;
    // Starts at 1 because byte 0 of a record is its deletion flag.
    std::size_t offset = 1;
    // Field descriptors are 32 bytes each and follow the 32-byte header, until the 0x0D mark or
    // until no whole descriptor fits.
    for (std::size_t at = 32; at + 32 <= headerLength && bytes[at] != 0x0D; at += 32) {
        const unsigned char* d = &bytes[at];
        std::size_t nameLength = 0;
        while (nameLength < 11 && d[nameLength] != 0) ++nameLength;
        TDbfField field{offset, d[16], static_cast<char>(d[11])};
        // Character fields of more than 255 bytes keep the high byte of the
        // width in the decimals byte.
        if (field.type == 'C') field.width += static_cast<std::size_t>(d[17]) << 8;
        // A character field with 44 in byte 16 and 1 in byte 17 is 44 + 256 = 300 wide, which
        // moves the next field on by 300.
        offset += field.width;
        fields.push_back(field);
        table.columns.push_back(platform::GbkToUtf8(std::string(reinterpret_cast<const char*>(d), nameLength)));
    }
    // A record narrower than its fields, or records beyond the end of the
    // file, make a damaged table: nothing of it is read.
    if (offset > recordLength) return false;
    // The product is taken in 64 bits so that a large count cannot wrap. Passing this test also
    // bounds the reserve and the record addresses below.
    if (static_cast<std::uint64_t>(count) * recordLength > bytes.size() - headerLength) return false;

    table.rows.reserve(count);
    for (std::uint32_t r = 0; r < count; ++r) {
        const unsigned char* record = &bytes[headerLength + static_cast<std::size_t>(r) * recordLength];
        // Skipped records make the table shorter than count.
        if (record[0] == '*') continue;
        std::vector<TBudgetCell> row(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const char* p = reinterpret_cast<const char*>(record + fields[f].offset);
            std::size_t e = fields[f].width;
            while (e > 0 && p[e - 1] == ' ') --e;
            std::size_t b = 0;
            // Numbers are right-aligned: their leading blanks are no part of them.
            if (fields[f].type == 'N' || fields[f].type == 'F')
                while (b < e && p[b] == ' ') ++b;
            row[f].text.assign(p + b, e - b);
            row[f].number = ParseBudgetNumber(row[f].text);
        }
        table.rows.push_back(std::move(row));
    }
    return true;
}
