// The typed resource rows of a work: each a resource record with the way its
// amount is measured, as the user types them and the plan file stores them.
#pragma once

#include "resources/resource_record.h"

#include <cstdint>
#include <vector>

class TWorkRes {
public:
    TWorkRes() = default;

    TRecSource& GetRecSource() { return record_; }
    const TRecSource& GetRecSource() const { return record_; }
    // 0: the record's amount is the work's total ("总量"); 1: the amount per day ("每天用量").
    std::int32_t GetMeasureMode() const { return measureMode_; }
    void SetMeasureMode(std::int32_t mode) { measureMode_ = mode; }

    // The record becomes a copy of the given one, the mode the given mode.
    void SetFromRecSource(const TRecSource& record, std::int32_t measureMode);
    // The record becomes a copy of the given one; the mode stays.
    void Assign(const TRecSource& record) { record_.Assign(record); }
    bool IsEqual(const TWorkRes& other) const;
    // Every field as a new row has it, bit for bit: the row saves to the same
    // bytes as a new row.
    bool IsNewRow() const;
    // Same name and specification, amount (8 decimals), unit and mode: what the
    // user typed, whatever id, number, category or price the row has.
    bool HasSameContent(const TWorkRes& other) const;

    // Version 0, the integer list of the mode, then the record.
    void SaveToFile(int handle) const;
    // A version other than 0 is not read: the row stays as it was.
    void LoadFromFile(int handle);

private:
    TRecSource record_;
    std::int32_t measureMode_ = 0;
};

class TWorkReslist {
public:
    // A new list holds one new row. Most works never change it, so that row
    // takes no storage of its own until the rows are asked for to be changed.
    TWorkReslist() = default;

    std::vector<TWorkRes>& GetItems();
    const std::vector<TWorkRes>& GetItems() const;
    void SetItems(const std::vector<TWorkRes>& items)
    {
        items_ = items;
        newRowOnly_ = false;
    }

    // Copies the first row with that id into row; false (row unchanged) when none has it.
    bool FindById(TWorkRes& row, std::int32_t id) const;
    bool HasSameRows(const TWorkReslist& other) const;
    bool IsEqual(const TWorkReslist& other) const;

    // Version 0, the row count, the rows.
    void SaveToFile(int handle) const;
    // A version other than 0 is not read: the list keeps its rows. A row count
    // that the file cannot hold is damage. A list read as just one new row (what
    // every untouched work saves) takes no storage again, as a new list.
    void LoadFromFile(int handle);

private:
    std::vector<TWorkRes> items_;
    // The list holds just the one new row, which items_ does not hold.
    bool newRowOnly_ = true;
};
