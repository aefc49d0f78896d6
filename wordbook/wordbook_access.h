// The dictionary operations the work dialogs call: the unit of a material, the
// user-added and built-in work names, their renaming and deletion, and the
// additions of entries. Dialogs reach a dictionary only through this interface,
// so they work the same on the database files and on the in-memory dictionary
// of the tests.
#pragma once

#include <string>
#include <vector>

// One dictionary entry as the dialogs hand it on: name, unit and a third text
// left empty (all GBK).
struct TWordbookField {
    std::string Name;
    std::string Unit;
    std::string Third;
    friend bool operator==(const TWordbookField&, const TWordbookField&) = default;
};

class TWordbookAccess {
public:
    virtual ~TWordbookAccess() = default;
    // The unit of the first entry named exactly so; "" when there is none.
    virtual std::string LookupUnit(const std::string& name) const = 0;
    // Appends the distinct names, user-added or built-in, that are not deleted.
    virtual void GetCustomNames(std::vector<std::string>& names) const = 0;
    virtual void GetStandardNames(std::vector<std::string>& names) const = 0;
    virtual void RenameCustomName(const std::string& oldName, const std::string& newName) = 0;
    virtual void DeleteCustomName(const std::string& name) = 0;
    virtual void SaveDefaults(const std::vector<std::string>& names) = 0;
    virtual void AddEntries(const std::vector<TWordbookField>& entries) = 0;
};

// The dictionary while no database stands behind it: it knows no name and
// keeps nothing.
class TNoWordbook : public TWordbookAccess {
public:
    std::string LookupUnit(const std::string&) const override { return {}; }
    void GetCustomNames(std::vector<std::string>&) const override {}
    void GetStandardNames(std::vector<std::string>&) const override {}
    void RenameCustomName(const std::string&, const std::string&) override {}
    void DeleteCustomName(const std::string&) override {}
    void SaveDefaults(const std::vector<std::string>&) override {}
    void AddEntries(const std::vector<TWordbookField>&) override {}
};
