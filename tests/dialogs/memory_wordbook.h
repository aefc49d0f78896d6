// A work-name dictionary in memory for the tests of the dialogs that use one.
#pragma once

#include "wordbook/wordbook_access.h"

#include <algorithm>
#include <string>
#include <vector>

// A work-name dictionary in memory: entries with their user-added and deleted flags.
class TMemoryWordbook : public TNoWordbook {
public:
    struct Entry {
        std::string name;
        bool custom;
        bool deleted;
    };
    void GetCustomNames(std::vector<std::string>& names) const override { Names(names, true); }
    void GetStandardNames(std::vector<std::string>& names) const override { Names(names, false); }
    void RenameCustomName(const std::string& oldName, const std::string& newName) override
    {
        for (Entry& e : entries)
            if (e.custom && !e.deleted && e.name == oldName) e.name = newName;
        ++renames;
    }
    void DeleteCustomName(const std::string& name) override
    {
        for (Entry& e : entries)
            if (e.custom && e.name == name) e.deleted = true;
    }
    std::vector<Entry> entries;
    int renames = 0;

private:
    void Names(std::vector<std::string>& names, bool custom) const
    {
        for (const Entry& e : entries)
            if (e.custom == custom && !e.deleted && std::find(names.begin(), names.end(), e.name) == names.end())
                names.push_back(e.name);
    }
};
