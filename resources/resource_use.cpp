/*
 * Holds one resource use with the chain of uses it owns, and compares, stores and converts it.
 * Comparing, saving, loading and destroying walk the chain in loops, so its length costs no call
 * depth; copying takes the fields alone and leaves the chains where they are. Mode decides which
 * amount is the given one, and the per-day amount worked out from it passes through the plain
 * record into a dated usage piece.
 */
#include "resources/resource_use.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "platform/messagebox.h"
#include "resources/dated_piece.h"
#include "resources/draw_kind.h"
#include "resources/resource_record.h"

#include <cmath>
#include <limits>

namespace {

// The smallest version-2 record: version, four empty strings, five doubles,
// mode, kind and link marker.
constexpr std::uint64_t kMinRecordBytes = 4 + 4 * 4 + 5 * 8 + 3 * 4;

// Day offset in seconds, truncated toward zero; values beyond the seconds range
// stop at its ends.
std::int32_t DaysToSeconds(float day)
{
    const double seconds = std::trunc(static_cast<double>(day) * 86400.0);
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(seconds)) return 0;
    if (seconds <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (seconds >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(seconds);
}

} // namespace

Trecsource::Trecsource(const Trecsource& other) { CopyFields(other); }

// The target keeps its own chain; only its fields are replaced.
Trecsource& Trecsource::operator=(const Trecsource& other)
{
    if (this != &other) CopyFields(other);
    return *this;
}

Trecsource::~Trecsource()
{
    // Unlink before each delete, so that a long chain is not destroyed by a
    // call per link.
    std::unique_ptr<Trecsource> link = std::move(next_);
    while (link) link = std::move(link->next_);
}

// Both copying operations and Assign come through here, so a new field needs a line here, and one
// in SaveRecord and LoadRecord if it is to be stored.
void Trecsource::CopyFields(const Trecsource& other)
{
    Start = other.Start;
    End = other.End;
    Number = other.Number;
    NameSpec = other.NameSpec;
    Unit = other.Unit;
    UnitPrice = other.UnitPrice;
    Category = other.Category;
    DayAmount = other.DayAmount;
    TotalAmount = other.TotalAmount;
    Mode = other.Mode;
    DrawKind = other.DrawKind;
}

void Trecsource::Assign(const Trecsource* source)
{
    if (source && source != this) CopyFields(*source);
}

bool Trecsource::HasSameFields(const Trecsource& other) const
{
    // Floating-point values are compared with ==, so a use holding a NaN is unequal even to
    // itself.
    return Start == other.Start && End == other.End && Number == other.Number && NameSpec == other.NameSpec &&
           Unit == other.Unit && UnitPrice == other.UnitPrice && DayAmount == other.DayAmount &&
           Category == other.Category && TotalAmount == other.TotalAmount && Mode == other.Mode;
}

bool Trecsource::IsEqual(const Trecsource* other) const
{
    const Trecsource* a = this;
    const Trecsource* b = other;
    while (true) {
        // b is null here when other was null or its chain is the shorter one; a cannot be, because
        // the next line returns before stepping past its last link.
        if (!b || !a->HasSameFields(*b)) return false;
        if (!a->next_) return !b->next_;
        a = a->next_.get();
        b = b->next_.get();
    }
}

std::int32_t Trecsource::GetNumberValue() const
{
    if (!IsDigitText(Number)) {
        MessageBox(ConvertToUnicodeString(Number) + u":" + ConvertToUnicodeString(NameSpec) +
                       msg::ResourceNumberNotDigits,
                   msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return -1;
    }
    // A digit text too long for an id names no resource.
    std::int64_t value = 0;
    for (char c : Number) {
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit value far from overflow however long the text
        // is: "2147483647" passes, "2147483648" gives -1 at its last digit, without a message.
        if (value > std::numeric_limits<std::int32_t>::max()) return -1;
    }
    return static_cast<std::int32_t>(value);
}

UnicodeString Trecsource::GetName() const { return ConvertToUnicodeString(NameSpec); }

std::string Trecsource::GetDrawKindText() const { return DrawKindText(DrawKind); }

void Trecsource::SetDrawKindText(const std::string& text)
{
    const std::int32_t kind = DrawKindFromText(text);
    // A negative kind means that the text matched none, so the current kind stays.
    if (kind >= 0) DrawKind = kind;
}

void Trecsource::RecalculateAmounts(double duration)
{
    // With a total of 10 over 4 days, mode 0 gives 2.5 a day; with 2.5 a day fixed, mode 1 gives a
    // total of 10. A duration under 1e-9 yields 0 instead of a division by almost nothing. Any
    // other mode leaves both amounts alone.
    if (Mode == 0) DayAmount = duration >= 1e-9 ? NarrowToFloat(TotalAmount / duration) : 0.0f;
    else if (Mode == 1) TotalAmount = static_cast<double>(DayAmount) * duration;
}

// In mode 0 the total is spread over the span from Start to End and scaled by factor, without
// using the stored DayAmount: a total of 12 from day 2 to day 5 with factor 2 gives 12 / 3 * 2 =
// 8. A span or factor too close to zero, or negative, gives 0.
double Trecsource::GetDayAmount(double factor) const
{
    if (Mode == 0) {
        const double span = static_cast<double>(End) - static_cast<double>(Start);
        return factor > 1e-9 && span > 1e-8 ? TotalAmount / span * factor : 0.0;
    }
    // The factor plays no part when the per-day amount is the fixed one.
    if (Mode == 1) return DayAmount;
    return 0.0;
}

// Amount receives the per-day amount, not the total. The record's Id is left as the caller had it,
// since a use has no id of its own.
void Trecsource::FillRecSource(TRecSource& record, double factor) const
{
    record.Number = Number;
    record.NameSpec = NameSpec;
    record.Unit = Unit;
    record.Category = Category;
    record.UnitPrice = UnitPrice;
    record.Amount = GetDayAmount(factor);
}

void Trecsource::ToUsagePiece(TRecSource_dt& piece, double factor) const
{
    TRecSource record;
    FillRecSource(record, factor);
    piece.SetIntervalSeconds(DaysToSeconds(Start), DaysToSeconds(End));
    piece.SetRecSource(record);
    // The plain record has no drawing kind, so it is handed over separately.
    piece.Kind = DrawKind;
}

void Trecsource::SetNext(std::unique_ptr<Trecsource> next)
{
    // Dropping a replaced chain goes through the link-by-link destructor.
    std::unique_ptr<Trecsource> old = std::move(next_);
    next_ = std::move(next);
}

void Trecsource::SaveRecord(int handle) const
{
    WriteInt32(handle, 2);
    WriteCountedString(handle, Number);
    WriteCountedString(handle, NameSpec);
    WriteCountedString(handle, Unit);
    WriteCountedString(handle, Category);
    // The float fields are widened to double for the file, which holds them exactly; LoadRecord
    // narrows them again.
    WriteDouble(handle, UnitPrice);
    WriteDouble(handle, DayAmount);
    WriteDouble(handle, Start);
    WriteDouble(handle, End);
    WriteDouble(handle, TotalAmount);
    WriteInt32(handle, Mode);
    WriteInt32(handle, DrawKind);
    // The marker closes the record and tells the loading loop whether to read another.
    WriteInt32(handle, next_ ? 1 : 0);
}

void Trecsource::SaveToFile(int handle) const
{
    for (const Trecsource* use = this; use; use = use->next_.get()) use->SaveRecord(handle);
}

bool Trecsource::LoadRecord(int handle)
{
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    // Returning false also ends the loop in LoadFromFile. Every version other than these two,
    // negative ones included, is read in the version 2 layout.
    if (version == 0 || version == 1) return false;
    Number = ReadCountedString(handle);
    NameSpec = ReadCountedString(handle);
    Unit = ReadCountedString(handle);
    Category = ReadCountedString(handle);
    UnitPrice = NarrowToFloat(ReadDouble(handle));
    DayAmount = NarrowToFloat(ReadDouble(handle));
    Start = NarrowToFloat(ReadDouble(handle));
    End = NarrowToFloat(ReadDouble(handle));
    TotalAmount = ReadDouble(handle);
    Mode = ReadInt32(handle);
    DrawKind = ReadInt32(handle);
    // Curves are not drawn; a stored curve comes back as a straight line.
    if (DrawKind == 2) DrawKind = 0;
    return ReadInt32(handle) != 0;
}

// Each further use is linked before it is filled, so a following record of version 0 or 1 leaves a
// use with default fields at the end of the chain. The size check before linking asks for 4 + 16 +
// 40 + 12 = 72 bytes.
void Trecsource::LoadFromFile(int handle)
{
    Trecsource* use = this;
    while (use->LoadRecord(handle)) {
        // A marker promises another record: a file too short to hold one is damaged.
        if (!FitsInFile(handle, 1, kMinRecordBytes)) return;
        use->SetNext(std::make_unique<Trecsource>());
        use = use->next_.get();
    }
}

// Reads a single use: this layout has no link marker and no drawing kind, so the chain and
// DrawKind stay as they were. Category stands between the per-day amount and the start here,
// unlike in the version 2 record.
void Trecsource::LoadFromFileOld(int handle, double programVersion)
{
    Number = ConvertToStdString(ReadStreamString(handle));
    NameSpec = ConvertToStdString(ReadStreamString(handle));
    Unit = ConvertToStdString(ReadStreamString(handle));
    UnitPrice = ReadFloat(handle);
    DayAmount = ReadFloat(handle);
    Category = ConvertToStdString(ReadStreamString(handle));
    Start = ReadFloat(handle);
    End = ReadFloat(handle);
    // Files up to program version 1.3 hold only the per-day amount, so that one counts as fixed
    // and TotalAmount is not touched; later files store both the total and the mode.
    Mode = 1;
    if (programVersion > 1.3) {
        TotalAmount = ReadDouble(handle);
        Mode = ReadInt32(handle);
    }
}

std::int32_t IndexOfResourceNumber(const std::vector<Trecsource*>& uses, const std::string& number)
{
    // Null entries are skipped but still counted, so the result indexes the list as passed.
    for (std::size_t i = 0; i < uses.size(); ++i)
        if (uses[i] && uses[i]->Number == number) return static_cast<std::int32_t>(i);
    return -1;
}
