// The program-wide budget importer: reads a bill of quantities with its
// labour, material and machinery from a dBase table or from an Access database
// into a budget tree.
//
// Both imports read their tables whole and build the new tree beside the old
// one: a source that cannot be read leaves the earlier tree as it was.
#pragma once

#include "platform/budget_table.h"
#include "wordbook/budget_tree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Trecsource;

// Every byte complemented; the text ends before the first byte that becomes 0.
std::string InvertStringBytes(const std::string& text);

class TYusuanDbf {
public:
    TYusuanDbf() = default;
    ~TYusuanDbf() = default;

    // The path of the budget source table (GBK); callers assign it directly.
    std::string FileName;

    // ---- dBase ----
    // True when the file name of the path is exactly "sjms-wljh.dbf".
    bool HasDefaultFileName() const;
    // Reads the table of the path, or none when no file is there. The table
    // "sjms-wljh.dbf" is read from its copy "wljhtmp.dbf" beside it (the
    // original when the copy cannot be made). A file that is there but is no
    // readable dBase table says so and gives none.
    std::unique_ptr<TBudgetTable> OpenDbfTable() const;
    // Builds the tree from the table (none: false, nothing done); false with a
    // message when a field is missing or the sections nest deeper than any
    // bill does, the tree untouched.
    bool LoadDbfTree(const TBudgetTable* table, TBudgetTree& tree, TBudgetImportHost& host) const;
    // The level of a node: 0 without data, else the value of its budget code.
    static std::int32_t GetNodeLevel(const TBudgetTree& tree, int node);

    // ---- Access ----
    // Reads the three tables of the database (path in UTF-8) and builds the
    // tree; every failure (a missing table or column, records whose shared
    // codes would copy their children without end, codes nesting deeper than
    // any bill does) says "不能读取该数据库！" and leaves the tree as it was.
    void LoadMdbTree(const std::string& utf8Path, TBudgetTree& tree, TBudgetImportHost& host) const;
    // The same on tables already read: the bill, consumption and price tables.
    void FillMdbTree(TBudgetTree& tree, const TBudgetTable& bill, const TBudgetTable& consumption,
                     const TBudgetTable& price, TBudgetImportHost& host) const;
};

// The one importer of the program, made with an empty file name when the
// program starts. Its construction reads nothing of the cursor set, so it needs
// no order against the other program-wide objects.
extern TYusuanDbf YusuanDbf;
