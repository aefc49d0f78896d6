// The budget tree of a document window as the imports build it: the root
// "工程分项信息" without data, and below it the sections and items of a bill of
// quantities, each with the work data it carries. The tree owns that data; the
// window shows the tree and hands the chosen item's data to the work dialog.
#pragma once

#include "model/workdata.h"

#include <memory>
#include <string>
#include <vector>

struct TBudgetNode {
    std::unique_ptr<Tworkdata> data; // none for the root
    int parent = -1;
    std::vector<int> children;
};

class TBudgetTree {
public:
    static constexpr int kRoot = 0;
    // The deepest an item may lie below the root. No bill of quantities nests
    // anywhere near so deep; the tree view recurses once per level when it
    // expands a whole branch or deletes its items, and runs out of stack some
    // tens of thousands of levels down.
    static constexpr int kMaxDepth = 1000;

    bool IsEmpty() const { return nodes_.empty(); }
    int Count() const { return static_cast<int>(nodes_.size()); }
    // Frees every node's data and removes the nodes.
    void Clear() { nodes_.clear(); }
    // Clears the tree and adds the root; returns its index.
    int AddRoot();
    // Adds a child at the end of the parent's children; returns its index.
    int AddChild(int parent, std::unique_ptr<Tworkdata> data);
    const TBudgetNode& Node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
    Tworkdata* Data(int index) const { return nodes_[static_cast<std::size_t>(index)].data.get(); }
    // The node's caption in GBK: the root's, or the name of its data.
    std::string Caption(int index) const;

private:
    std::vector<TBudgetNode> nodes_;
};

// What an import needs of the window it fills: the main window's progress
// panel, kept responsive, and the showing of a new tree.
class TBudgetImportHost {
public:
    virtual ~TBudgetImportHost() = default;
    // The progress panel shown with the bar at 0 of maximum.
    virtual void StartProgress(int /*maximum*/) {}
    // One step further; the window may repaint meanwhile.
    virtual void StepProgress() {}
    // The bar back at 0 and the panel hidden; called at every end.
    virtual void EndProgress() {}
    // The tree was replaced: show it, the root expanded.
    virtual void TreeReplaced(const TBudgetTree& /*tree*/) {}
};
