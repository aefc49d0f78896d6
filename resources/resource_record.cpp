/*
 * Copies, compares and stores the plain resource record. The file form groups the fields by type,
 * and a value's place in its list is all that tells which field it is, so saving and loading must
 * keep the same order.
 */
#include "resources/resource_record.h"

#include "core/number_format.h"
#include "core/record_io.h"

#include <array>
#include <vector>

void TRecSource::Assign(const TRecSource& other)
{
    if (this != &other) *this = other;
}

bool TRecSource::IsEqual(const TRecSource& other) const
{
    return Id == other.Id && Number == other.Number && NameSpec == other.NameSpec && Unit == other.Unit &&
           Category == other.Category && IsDoubleEqual(UnitPrice, other.UnitPrice, 8) &&
           IsDoubleEqual(Amount, other.Amount, 8);
}

void TRecSource::SaveToFile(int handle) const
{
    TZkFile file;
    WriteInt32(handle, 0);
    file.WriteVector(std::vector<std::int32_t>{Id}, handle);
    file.WriteStringVector({Number, NameSpec, Unit, Category}, handle);
    file.WriteVector(std::vector<double>{UnitPrice, Amount}, handle);
}

void TRecSource::LoadFromFile(int handle)
{
    if (ReadInt32(handle) != 0) return;
    TZkFile file;
    // Arrays, not vectors: every work's resource rows hold this record.
    std::array<std::int32_t, 1> ints{};
    file.ReadVectorFixed(ints, handle);
    std::array<std::string, 4> texts;
    file.ReadStringVectorFixed(texts, handle);
    std::array<double, 2> doubles{};
    file.ReadVectorFixed(doubles, handle);

    // The fields change only after all three lists have been read. The indexes follow the order in
    // SaveToFile: a text added there in the middle would shift the ones behind it.
    Id = ints[0];
    Number = std::move(texts[0]);
    NameSpec = std::move(texts[1]);
    Unit = std::move(texts[2]);
    Category = std::move(texts[3]);
    UnitPrice = doubles[0];
    Amount = doubles[1];
}
