// The render registries keep enabling order while entries come and go in constant time.
#include "engine/render/RenderRegistry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rs;

namespace {
struct Item {
    RegistrySlot registrySlot;
    int id = 0;
};

std::vector<int> Live(const Registry<Item>& r) {
    std::vector<int> out;
    for (Item* i : r.items())
        if (i) out.push_back(i->id);
    return out;
}
}  // namespace

TEST(RenderRegistry, KeepsEnablingOrderThroughRemovalsAndCompaction) {
    std::vector<Item> items(6);
    for (int i = 0; i < 6; ++i) items[std::size_t(i)].id = i;
    Registry<Item> r;
    for (auto& i : items) r.Add(&i);
    r.Add(&items[2]);  // listed once however often it is enabled
    EXPECT_EQ(Live(r), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    r.Remove(&items[0]);
    r.Remove(&items[3]);
    r.Remove(&items[3]);  // removing twice is harmless
    EXPECT_EQ(Live(r), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(r.first(), &items[1]);
    EXPECT_EQ(r.size(), 4u);

    r.Remove(&items[1]);
    r.Remove(&items[4]);  // more than half holes: the list closes up, slots follow
    EXPECT_EQ(r.items().size(), 2u);
    EXPECT_EQ(Live(r), (std::vector<int>{2, 5}));
    r.Add(&items[0]);
    r.Remove(&items[2]);
    EXPECT_EQ(Live(r), (std::vector<int>{5, 0}));
    EXPECT_EQ(r.first(), &items[5]);

    r.Remove(&items[5]);
    r.Remove(&items[0]);
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.first(), nullptr);
}

TEST(RenderRegistry, ACopiedComponentIsNotListed) {
    Item a;
    Registry<Item> r;
    r.Add(&a);
    Item b = a;
    EXPECT_EQ(b.registrySlot.index, RegistrySlot::kNone);
    r.Remove(&b);  // not listed: nothing happens to a
    EXPECT_EQ(r.first(), &a);
}
