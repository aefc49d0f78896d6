// Works, nodes and work data come from pools. The sanitizer build's pools hand
// out heap memory, so that AddressSanitizer sees one of them used after it was
// deleted.
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "platform/object_pool.h"

#include <gtest/gtest.h>

#include <functional>

TEST(PooledObjectsDeathTest, SanitizerSeesUseAfterDelete)
{
    if (!TObjectPool::HandsOutHeapMemory) GTEST_SKIP() << "only the sanitizer build watches the pools";
    const struct {
        const char* name;
        std::function<void()> use;
    } cases[] = {
        {"work",
         [] {
             Tedge* w = new Tedge();
             delete w;
             w->SetRow(3);
         }},
        {"node",
         [] {
             Tvertex* v = new Tvertex();
             delete v;
             v->SetRow(3);
         }},
        {"work data",
         [] {
             Tworkdata* d = new Tworkdata();
             delete d;
             d->workNumber = 3;
         }},
    };
    for (const auto& c : cases) EXPECT_DEATH(c.use(), "heap-use-after-free") << c.name;
}
