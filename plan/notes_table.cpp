/*
 * Implements copying, comparison, hit tests, stacking and file records for the notes column and
 * its cells. The column's position and width decide where cells go: appending and layout derive
 * each cell's top from the heights above it, while inserting, deleting, replacing or loading cells
 * leaves positions as they are until the next layout. The readers take fields in exactly the order
 * the writers put them, so reordering either side changes the file format. The column's format
 * also tells the cells whether each carries a version number.
 */
#include "plan/notes_table.h"

#include "core/record_io.h"

#include <cmath>

namespace {
const char* const kDefaultNote = "\xcb\xb5\xc3\xf7"; // 说明
} // namespace

// ---- cell ----

Tfenzu::Tfenzu() : text(kDefaultNote) {}

void Tfenzu::Assign(const Tfenzu& other)
{
    if (this != &other) *this = other;
}

bool Tfenzu::IsEqual(const Tfenzu& other) const
{
    return position.IsSame(other.position) && height == other.height && width == other.width && text == other.text &&
           font.IsEqual(other.font) && spare == other.spare && printColor == other.printColor &&
           lineShown == other.lineShown;
}

bool Tfenzu::Contains(const TPosition2D& p) const
{
    // All four edges are excluded, so a point on the border shared by two stacked cells is in
    // neither: with y 100 and height 100, y = 200 misses this cell and the one starting at 200.
    return position.x < p.x && p.x < position.x + width && position.y < p.y && p.y < position.y + height;
}

// For a bottom edge at 200, y = 197.5 hits and y = 197 does not.
bool Tfenzu::HitLine(const TPosition2D& p) const { return std::fabs(p.y - (position.y + height)) < 3.0; }

void Tfenzu::SaveToFile(int handle) const
{
    WriteInt32(handle, 3);
    WriteDouble(handle, position.x);
    WriteDouble(handle, position.y);
    WriteDouble(handle, height);
    WriteDouble(handle, width);
    WriteCountedString(handle, text);
    font.SaveToFile(handle);
    WriteInt32(handle, spare);
    WriteInt32(handle, printColor);
    WriteFlag(handle, lineShown);
}

void Tfenzu::LoadFromFile(int handle)
{
    const std::int32_t version = ReadInt32(handle);
    if (version == 2) {
        LoadFromFileUnversioned(handle);
        return;
    }
    // The cell keeps the values it held, which are the constructor's defaults when LoadCells
    // calls.
    if (version != 3) return;
    ReadField(handle, position.x);
    ReadField(handle, position.y);
    ReadField(handle, height);
    ReadField(handle, width);
    text = ReadCountedString(handle);
    font.LoadFromFile(handle);
    ReadField(handle, spare);
    ReadField(handle, printColor);
    ReadFlag(handle, lineShown);
}

void Tfenzu::LoadFromFileUnversioned(int handle)
{
    ReadField(handle, position.x);
    ReadField(handle, position.y);
    ReadField(handle, height);
    ReadField(handle, width);
    // Here text and font come from one label record and the line flag precedes the colour, the
    // reverse of version 3. This layout has no spare, so that field keeps its value.
    LoadLegacyLabel(handle);
    ReadFlag(handle, lineShown);
    ReadField(handle, printColor);
}

void Tfenzu::LoadLegacyLabel(int handle) { ReadLegacyLabelRecord(handle, text, font); }

// ---- column ----

Tfenzuarray::Tfenzuarray() = default;

void Tfenzuarray::Assign(const Tfenzuarray& other)
{
    if (this != &other) *this = other;
}

bool Tfenzuarray::IsEqual(const Tfenzuarray& other) const
{
    if (cells.size() != other.cells.size()) return false;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!cells[i].IsEqual(other.cells[i])) return false;
    return position.IsSame(other.position) && secondSize == other.secondSize && columnWidth == other.columnWidth;
}

void Tfenzuarray::AddCell(const Tfenzu& cell)
{
    // Summing heights instead of using the last cell's position works even before a layout: column
    // y 100 with cells 100 and 60 high gives 260.
    double y = position.y;
    for (const Tfenzu& c : cells) y += c.height;
    cells.push_back(cell);
    cells.back().position = TPosition2D(position.x, y);
    cells.back().width = columnWidth;
}

Tfenzu* Tfenzuarray::InsertCell(int index, const Tfenzu& cell)
{
    // The returned pointer leads into the vector's storage, so a later insertion or deletion can
    // invalidate it.
    if (cells.empty() || index < 0 || index > GetCount()) return nullptr;
    return &*cells.insert(cells.begin() + index, cell);
}

void Tfenzuarray::DeleteCell(int index)
{
    if (index < 0 || index >= GetCount()) return;
    cells.erase(cells.begin() + index);
}

void Tfenzuarray::SetItem(int index, const Tfenzu& cell)
{
    if (index < 0 || index >= GetCount()) return;
    cells[static_cast<std::size_t>(index)].Assign(cell);
}

void Tfenzuarray::LayoutCells()
{
    // Heights 100, 60 and 40 from y 100 give tops 100, 200 and 260.
    double y = position.y;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) y += cells[i - 1].height;
        cells[i].position = TPosition2D(position.x, y);
        cells[i].width = columnWidth;
    }
}

void Tfenzuarray::SaveToFile(int handle) const
{
    WriteInt32(handle, 2);
    WriteDouble(handle, position.x);
    WriteDouble(handle, position.y);
    WriteDouble(handle, secondSize);
    WriteDouble(handle, columnWidth);
    WriteInt32(handle, GetCount());
    for (const Tfenzu& c : cells) c.SaveToFile(handle);
}

void Tfenzuarray::LoadFromFile(int handle)
{
    const std::uint32_t version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version < 2) return;
    ReadField(handle, position.x);
    ReadField(handle, position.y);
    ReadField(handle, secondSize);
    ReadField(handle, columnWidth);
    LoadCells(handle, true);
}

void Tfenzuarray::LoadFromFileOld(int handle)
{
    // The handle must already stand at the column's x, since no version is read here.
    ReadField(handle, position.x);
    ReadField(handle, position.y);
    ReadField(handle, secondSize);
    ReadField(handle, columnWidth);
    LoadCells(handle, false);
}

void Tfenzuarray::LoadCells(int handle, bool versioned)
{
    const std::int32_t count = ReadInt32(handle);
    // Tested before the cast below would turn -1 into the largest 64-bit value.
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    // A versioned cell holds at least its version; an unversioned one its four doubles.
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), versioned ? 4 : 32)) return;
    // Reserved only after the size check, so a damaged count cannot ask for huge memory.
    cells.reserve(cells.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // A fresh cell each round keeps values of the previous one out of fields its record lacks.
        Tfenzu cell;
        if (versioned) cell.LoadFromFile(handle);
        else cell.LoadFromFileUnversioned(handle);
        cells.push_back(std::move(cell));
    }
}
