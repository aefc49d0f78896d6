// What a budget import promises, whatever file it was handed: either it says
// "数据读入完成！" and shows a sound tree, or it says "不能读取该数据库！" and
// the earlier tree stays as it was; and it leaves no descriptor open.
#pragma once

#include "core/messages.h"
#include "fuzz/fuzz_support.h"
#include "wordbook/budget_tree.h"

#include <functional>
#include <memory>

namespace fuzzsupport {

// Counts the progress panel's openings and closings and the trees shown.
class TCountingHost : public TBudgetImportHost {
public:
    void StartProgress(int) override { ++starts; }
    void EndProgress() override { ++ends; }
    void TreeReplaced(const TBudgetTree&) override { ++replaced; }
    int starts = 0, ends = 0, replaced = 0;
};

// The root without data, every other node with data under a node made
// before it, and each node among its parent's children exactly once.
inline bool IsSoundTree(const TBudgetTree& tree)
{
    if (tree.Count() < 1 || tree.Data(TBudgetTree::kRoot) || tree.Node(TBudgetTree::kRoot).parent != -1) return false;
    std::vector<int> seen(static_cast<std::size_t>(tree.Count()), 0);
    for (int i = 0; i < tree.Count(); ++i) {
        const TBudgetNode& node = tree.Node(i);
        if (i > 0 && (!node.data || node.parent < 0 || node.parent >= i)) return false;
        for (int child : node.children) {
            if (child <= i || child >= tree.Count() || tree.Node(child).parent != i) return false;
            if (++seen[static_cast<std::size_t>(child)] > 1) return false;
        }
    }
    for (int i = 1; i < tree.Count(); ++i)
        if (seen[static_cast<std::size_t>(i)] != 1) return false;
    return true;
}

// Runs the import on a tree that holds an earlier import and checks its promise.
inline void CheckImport(const char* target, const std::function<void(TBudgetTree&, TBudgetImportHost&)>& import)
{
    CheckNoDescriptorLeft(target, [&] {
        TBudgetTree tree;
        tree.AddRoot();
        const Tworkdata* earlier = tree.Data(tree.AddChild(TBudgetTree::kRoot, std::make_unique<Tworkdata>()));
        TCountingHost host;
        TakeMessages();
        import(tree, host);
        if (host.starts != host.ends) Fail(target, "the progress panel stays open");
        const std::vector<std::string> shown = TakeMessages();
        if (shown.size() != 1) Fail(target, "the import did not end with exactly one message");
        if (shown[0] == platform::Utf16ToUtf8(msg::BudgetReadDone)) {
            if (host.replaced != 1) Fail(target, "a finished import did not show its tree");
            if (!IsSoundTree(tree)) Fail(target, "a finished import built an unsound tree");
        } else if (shown[0] == platform::Utf16ToUtf8(msg::CannotReadDatabase)) {
            if (host.replaced != 0) Fail(target, "a refused import showed a tree");
            if (tree.Count() != 2 || tree.Data(1) != earlier) Fail(target, "a refused import changed the earlier tree");
        } else {
            Fail(target, "the import ended with another message");
        }
    });
}

} // namespace fuzzsupport
