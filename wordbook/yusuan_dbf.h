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

// The one importer of the program, made with an empty file name when the
// program starts. Its construction reads nothing of the cursor set, so it needs
// no order against the other program-wide objects.
extern TYusuanDbf YusuanDbf;
