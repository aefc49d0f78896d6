// The pending steps of a walk through the network, kept from one walk to the
// next on the same thread: a push through a long chain holds a step for every
// node it is inside, and a fresh list would grow to that depth by doubling on
// every edit. A walk that starts while another runs on the thread (a child
// plan's move reaching its parent plan) gets a list of its own. The kept list
// holds on to the largest depth met so far, as the passes' working lists do.
#pragma once

#include <vector>

template <typename Step>
class TWalkList {
public:
    TWalkList() : taken_(!busy_), list_(taken_ ? spare_ : own_)
    {
        if (taken_) busy_ = true;
        list_.clear();
    }
    ~TWalkList()
    {
        if (!taken_) return;
        list_.clear();
        busy_ = false;
    }
    TWalkList(const TWalkList&) = delete;
    TWalkList& operator=(const TWalkList&) = delete;

    std::vector<Step>& Get() { return list_; }

private:
    static inline thread_local std::vector<Step> spare_;
    static inline thread_local bool busy_ = false;
    bool taken_;
    std::vector<Step> own_;
    std::vector<Step>& list_;
};
