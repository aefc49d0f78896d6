// The plan's register of the resources its works use: each distinct resource,
// told apart by its name and specification, gets an id unique within the plan.
#pragma once

#include "resources/resource_record.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TPertRes {
public:
    TPertRes() = default;

    // GBK text of the drawing kind; empty for an unknown kind.
    std::string GetDrawKindText() const;
    bool IsEqual(const TPertRes& other) const;

    // Version 0, the integer list of the drawing kind, then the record.
    void SaveToFile(int handle) const;
    // A version other than 0 is damage (no writer produces one).
    void LoadFromFile(int handle);

    TRecSource RecSource;
    std::int32_t DrawKind = 0; // 0 straight line, 1 histogram, 2 curve
};

class TPertReslist {
public:
    TPertReslist() = default;

    const std::vector<TPertRes>& GetItems() const { return items_; }
    void Assign(const TPertReslist& other);
    bool IsEqual(const TPertReslist& other) const;

    // The id of the entry with the record's name and specification, added with
    // the next id when there is none; the id is written into the record.
    std::int32_t FindOrAdd(TRecSource& record);
    // Drawing-kind text of the entry with the id; "直线" when no entry has it.
    std::string GetResourceText(std::int32_t id) const;
    // Appends a copy of every entry's record.
    void GetRecSources(std::vector<TRecSource>& records) const;

    // Version 0, the drawing kind, the entry count, the entries.
    void SaveToFile(int handle) const;
    // A version other than 0 or an entry count the file cannot hold is damage.
    void LoadFromFile(int handle);

    // Kind in which every resource curve of the plan is drawn: 0 straight line, 1 histogram.
    std::int32_t DrawKind = 0;

private:
    void RebuildIndex();

    std::vector<TPertRes> items_;
    // Position of the first entry of each name and specification.
    std::unordered_map<std::string, std::size_t> indexByName_;
};
