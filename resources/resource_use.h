// A resource use: one resource consumed over a span of days, with its amounts,
// which of them is fixed, and how the resource is drawn. A work's data holds its
// uses by value; the plan's custom-resource table holds chains of them, each use
// owning the next.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TRecSource;
class TRecSource_dt;

class Trecsource {
public:
    Trecsource() = default;
    // Copies every field but the next link: a copy never carries a chain. There
    // is no move: a moved use is copied the same way, and its chain stays behind.
    Trecsource(const Trecsource& other);
    Trecsource& operator=(const Trecsource& other);
    // Destroys the whole chain behind the use, link by link.
    ~Trecsource();

    // Copies every field but the next link; nothing for a null source.
    void Assign(const Trecsource* source);
    // Fields compared exactly, whole chains compared link by link; the drawing
    // kind is not compared. False for a null other.
    bool IsEqual(const Trecsource* other) const;

    std::string GetNumber() const { return Number; }
    // The number as an integer; -1 with a warning when it is not all digits.
    std::int32_t GetNumberValue() const;
    UnicodeString GetName() const;
    std::string GetDrawKindText() const;
    // Sets the kind of an exactly matching text; any other text changes nothing.
    void SetDrawKindText(const std::string& text);
    void SetStart(float day) { Start = day; }
    void SetEnd(float day) { End = day; }

    // Derives the amount that is not fixed from the one that is, for a duration in days.
    void RecalculateAmounts(double duration);
    double GetDayAmount(double factor) const;
    void FillRecSource(TRecSource& record, double factor) const;
    void ToUsagePiece(TRecSource_dt& piece, double factor) const;

    // The next use of a chain (null ends it). The use owns it.
    Trecsource* GetNext() const { return next_.get(); }
    void SetNext(std::unique_ptr<Trecsource> next);
    std::unique_ptr<Trecsource> ReleaseNext() { return std::move(next_); }

    // Version 2 records of this use and of its chain behind it, each followed by
    // a link marker: 1 when the next use's record follows, 0 at the end.
    void SaveToFile(int handle) const;
    // Reads version 2 records and links a new use for every non-zero marker.
    // Versions 0 and 1 are not read: the use stays as it was.
    void LoadFromFile(int handle);
    // The older record without version, of files of the given program version.
    void LoadFromFileOld(int handle, double programVersion);

    float Start = 0;      // first day, as a day offset from the project start
    float End = 0;        // end of the use in days
    std::string Number;   // resource number
    std::string NameSpec; // name and specification
    std::string Unit;
    float UnitPrice = 0;
    std::string Category;
    float DayAmount = 0;       // amount per day
    double TotalAmount = 0;    // amount over the whole span
    std::int32_t Mode = 0;     // 0 the total amount is fixed, 1 the per-day amount
    std::int32_t DrawKind = 0; // 0 straight line, 1 histogram, 2 curve

private:
    void CopyFields(const Trecsource& other);
    bool HasSameFields(const Trecsource& other) const;
    void SaveRecord(int handle) const;
    bool LoadRecord(int handle);

    std::unique_ptr<Trecsource> next_;
};

// Index of the first use in the list whose number is exactly the text, -1 when
// none; chains behind the listed uses are not looked at.
std::int32_t IndexOfResourceNumber(const std::vector<Trecsource*>& uses, const std::string& number);
