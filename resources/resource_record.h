// The plain record of one resource as a plan knows it: which resource it is,
// its unit price and an amount. Typed resource rows of a work and entries of the
// plan's resource list embed it with its file record; resource uses and usage
// pieces are turned into it.
#pragma once

#include <cstdint>
#include <string>

class TRecSource {
public:
    TRecSource() = default;

    // Copies every field; assigning a record to itself leaves it unchanged.
    void Assign(const TRecSource& other);
    // Same id, the four texts byte for byte, unit price and amount to 8 decimals.
    bool IsEqual(const TRecSource& other) const;

    // Version 0, then an integer list (id), a string list (number, name and
    // specification, unit, category) and a double list (unit price, amount).
    void SaveToFile(int handle) const;
    // A version other than 0 is not read: the record stays as it was and only
    // the four version bytes are consumed.
    void LoadFromFile(int handle);

    std::int32_t Id = 0;  // id in the plan's resource list; 0 until it is registered
    std::string Number;   // resource number, the key that joins the uses of one resource
    std::string NameSpec; // name and specification; the plan's resource list matches by it
    std::string Unit;
    std::string Category;
    double UnitPrice = 0.0;
    double Amount = 0.0; // total or per-day amount of a work's row; per-day amount in a usage piece
};
