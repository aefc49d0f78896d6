/*
 * Keeps the tree in one flat vector whose nodes refer to each other by index, so AddRoot has to
 * come before AddChild.
 */
#include "wordbook/budget_tree.h"

#include "platform/text.h"

int TBudgetTree::AddRoot()
{
    nodes_.clear();
    nodes_.emplace_back();
    return kRoot;
}

int TBudgetTree::AddChild(int parent, std::unique_ptr<Tworkdata> data)
{
    const int index = Count();
    TBudgetNode node;
    node.data = std::move(data);
    node.parent = parent;
    nodes_.push_back(std::move(node));
    // Looked up only now, since push_back may have moved the nodes.
    nodes_[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

std::string TBudgetTree::Caption(int index) const
{
    const Tworkdata* data = Data(index);
    return data ? data->GetName() : platform::Utf8ToGbk("工程分项信息");
}
