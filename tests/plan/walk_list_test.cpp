// The walk lists: a walk finds the list of the last walk on its thread, empty
// and with its room; a walk started inside another gets a list of its own.
#include "model/walk_list.h"

#include <gtest/gtest.h>

#include <thread>

TEST(WalkList, KeptFromWalkToWalkAndOwnInsideAnother)
{
    const int* room = nullptr;
    {
        TWalkList<int> outer;
        for (int i = 0; i < 1000; ++i) outer.Get().push_back(i);
        room = outer.Get().data();
        {
            TWalkList<int> inner;
            EXPECT_NE(&inner.Get(), &outer.Get());
            EXPECT_TRUE(inner.Get().empty());
            inner.Get().push_back(7);
            EXPECT_EQ(outer.Get().size(), 1000u);
        }
        EXPECT_EQ(outer.Get().back(), 999);
    }
    TWalkList<int> next;
    EXPECT_TRUE(next.Get().empty());
    EXPECT_GE(next.Get().capacity(), 1000u);
    EXPECT_EQ(next.Get().data(), room);
    // Another thread has a list of its own.
    std::thread([&] {
        TWalkList<int> other;
        EXPECT_NE(&other.Get(), &next.Get());
        EXPECT_TRUE(other.Get().empty());
    }).join();
}
