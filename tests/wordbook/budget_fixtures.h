// Budget sources made in code for the import tests: dBase tables written with
// shapelib, tables given row by row, and a host that records what an import
// asked of the window.
#pragma once

#include "platform/budget_table.h"
#include "platform/text.h"
#include "wordbook/budget_tree.h"
#include "wordbook/yusuan_dbf.h"

#include <shapefil.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace budgetfixture {

// One row of a budget table: kind, number, name (UTF-8, stored inverted),
// unit, unit price, amount; prices and amounts as texts ("" leaves the field
// empty).
struct TDbfRow {
    std::string kind, number, name, unit, price, amount;
    bool deleted = false;
    // The stored bytes of the name as given, not inverted (for odd bytes).
    bool rawName = false;
};

inline std::string Inverted(const std::string& utf8) { return InvertStringBytes(platform::Utf8ToGbk(utf8)); }

// Writes the table with the six fields, leaving out the one named skip (and
// no code page file beside it).
inline void WriteDbf(const std::string& path, const std::vector<TDbfRow>& rows, const std::string& skip = "")
{
    DBFHandle h = DBFCreateEx(path.c_str(), nullptr);
    struct Field {
        const char* name;
        DBFFieldType type;
        int width, decimals;
    };
    const Field fields[] = {{"类别", FTString, 12, 0}, {"编号", FTString, 10, 0}, {"名称", FTString, 40, 0},
                            {"单位", FTString, 8, 0},  {"单价", FTDouble, 12, 2}, {"数量", FTDouble, 14, 3}};
    std::vector<int> index;
    for (const Field& f : fields)
        index.push_back(
            f.name == skip ? -1 : DBFAddField(h, platform::Utf8ToGbk(f.name).c_str(), f.type, f.width, f.decimals));
    int r = 0;
    for (const TDbfRow& row : rows) {
        const std::string texts[] = {row.kind, row.number, row.rawName ? row.name : Inverted(row.name), row.unit};
        for (int i = 0; i < 4; ++i)
            if (index[i] >= 0) {
                const std::string text = i == 2 ? texts[i] : platform::Utf8ToGbk(texts[i]);
                DBFWriteStringAttribute(h, r, index[i], text.c_str());
            }
        const std::string numbers[] = {row.price, row.amount};
        for (int i = 0; i < 2; ++i)
            if (index[4 + i] >= 0) {
                if (numbers[i].empty()) DBFWriteNULLAttribute(h, r, index[4 + i]);
                else DBFWriteDoubleAttribute(h, r, index[4 + i], std::stod(numbers[i]));
            }
        if (row.deleted) DBFMarkRecordDeleted(h, r, 1);
        ++r;
    }
    DBFClose(h);
}

// A table of the given columns (UTF-8 names) and rows of texts (UTF-8).
inline TBudgetTable Table(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows)
{
    TBudgetTable table;
    for (const std::string& c : columns) table.AddColumn(c);
    for (const auto& row : rows) {
        std::vector<std::string> gbk;
        for (const std::string& text : row) gbk.push_back(platform::Utf8ToGbk(text));
        table.AddRow(gbk);
    }
    return table;
}

// Records what the import asked of the window.
class TRecordingHost : public TBudgetImportHost {
public:
    void StartProgress(int maximum) override
    {
        ++starts;
        this->maximum = maximum;
        position = 0;
    }
    void StepProgress() override
    {
        ++position;
        if (onStep) onStep();
    }
    void EndProgress() override { ++ends; }
    void TreeReplaced(const TBudgetTree&) override { ++replaced; }

    int starts = 0, ends = 0, replaced = 0, maximum = -1, position = 0;
    std::function<void()> onStep;
};

// The tree written as "name(child,child)" from the root's children on, the
// names in UTF-8.
inline std::string Shape(const TBudgetTree& tree, int node = TBudgetTree::kRoot)
{
    std::string text;
    const auto& children = tree.Node(node).children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i) text += ",";
        text += platform::GbkToUtf8(tree.Caption(children[i]));
        if (!tree.Node(children[i]).children.empty()) text += "(" + Shape(tree, children[i]) + ")";
    }
    return text;
}

// The first node whose caption is the UTF-8 name, or -1.
inline int Find(const TBudgetTree& tree, const std::string& name)
{
    for (int i = 0; i < tree.Count(); ++i)
        if (tree.Data(i) && tree.Data(i)->GetName() == platform::Utf8ToGbk(name)) return i;
    return -1;
}

// The resource uses of a node as "number:name:type:amount" in UTF-8.
inline std::vector<std::string> Uses(const TBudgetTree& tree, int node)
{
    std::vector<std::string> list;
    for (const Trecsource& u : tree.Data(node)->resourceUses) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%g", u.TotalAmount);
        list.push_back(platform::GbkToUtf8(u.Number) + ":" + platform::GbkToUtf8(u.NameSpec) + ":" +
                       platform::GbkToUtf8(u.Category) + ":" + amount);
    }
    return list;
}

} // namespace budgetfixture
