// The program-wide budget importer.
#pragma once

#include <string>

class TYusuanDbf {
public:
    TYusuanDbf() = default;
    ~TYusuanDbf() = default;

    // The path of the budget source table (GBK); callers assign it directly.
    std::string FileName;
};
