/*
 * Checks that Instantiate copies a hierarchy with its component fields and turns references
 * between its members into references between the copies, while references to objects outside stay
 * as they are. Link carries the cases: a plain value, a reference to an object, one to a component
 * and a list of references, named to reflection in Reflect. The first test does this with two
 * objects, the second with a root and 120 objects below it.
 */
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace rs;

namespace {
struct Link : Component {
    RS_COMPONENT(Link)
public:
    int value = 0;
    Ref<GameObject> target;
    Ref<Link> peer;
    std::vector<Ref<GameObject>> list;
    static void Reflect(TypeBuilder<Link>& t) {
        t.Field("value", &Link::value).Field("target", &Link::target).Field("peer", &Link::peer).Field("list", &Link::list);
    }
};
RS_REGISTER(Link)
}  // namespace

TEST(Instantiate, CopiesFieldsAndRemapsInternalReferences) {
    Engine engine;
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    child->transform().setLocalPosition({1, 2, 3});
    auto* lr = root->AddComponent<Link>();
    auto* lc = child->AddComponent<Link>();
    lr->value = 7;
    lr->target = child;
    lr->peer = lc;
    lr->list = {outside, child};
    lc->target = outside;

    // glm's quaternion takes w first, so this is no rotation, and the copied root stands at x =
    // 10.
    GameObject* copy = Instantiate(*root, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    auto* cr = copy->GetComponent<Link>();
    GameObject* cchild = &copy->transform().Find("Child")->gameObject();
    ASSERT_NE(cchild, child);
    EXPECT_EQ(cr->value, 7);
    EXPECT_EQ(cr->target.get(), cchild);
    EXPECT_EQ(cr->peer.get(), cchild->GetComponent<Link>());
    EXPECT_EQ(cr->list[0].get(), outside);  // outside the copied hierarchy: kept
    EXPECT_EQ(cr->list[1].get(), cchild);
    EXPECT_EQ(cchild->GetComponent<Link>()->target.get(), outside);
    // The new root's 10 plus the child's own local x of 1.
    EXPECT_FLOAT_EQ(cchild->transform().position().x, 11);
}

// A copy of a wide hierarchy (more objects than a lookup table needs to be searched in order): every
// reference into the original points at the object or component at the same place in the copy.
TEST(Instantiate, EveryReferenceOfAWideHierarchyPointsIntoTheCopy) {
    Engine engine;
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 60; ++i) {
        kids.push_back(GameObject::Create(fmt::format("K{}", i), &root->transform()));
        GameObject::Create("G", &kids.back()->transform())->AddComponent<Link>()->value = i;
    }
    // A second loop, because a target may be a kid with a higher number, which has to exist first.
    // 7 and 13 share no factor with 60, so each kid is the target once and each G's Link is the
    // peer once: i = 10 gives 73 % 60 = 13 and 135 % 60 = 15.
    for (int i = 0; i < 60; ++i) {
        auto* l = kids[i]->AddComponent<Link>();
        l->value = i;
        l->target = kids[(i * 7 + 3) % 60];
        l->peer = kids[(i * 13 + 5) % 60]->transform().children()[0]->gameObject().GetComponent<Link>();
        l->list = {root, outside, kids[i]};
    }
    GameObject* copy = Instantiate(*root);
    // Finds the counterpart by its place, so the copy must keep the order of the children.
    auto childOf = [](GameObject* g, int i) { return &g->transform().children()[std::size_t(i)]->gameObject(); };
    for (int i = 0; i < 60; ++i) {
        auto* l = childOf(copy, i)->GetComponent<Link>();
        ASSERT_NE(l, kids[i]->GetComponent<Link>());
        EXPECT_EQ(l->value, i);
        EXPECT_EQ(l->target.get(), childOf(copy, (i * 7 + 3) % 60)) << i;
        EXPECT_EQ(l->peer.get(), childOf(childOf(copy, (i * 13 + 5) % 60), 0)->GetComponent<Link>()) << i;
        ASSERT_EQ(l->list.size(), 3u);
        EXPECT_EQ(l->list[0].get(), copy);
        EXPECT_EQ(l->list[1].get(), outside);
        EXPECT_EQ(l->list[2].get(), childOf(copy, i));
        EXPECT_EQ(childOf(childOf(copy, i), 0)->GetComponent<Link>()->value, i);
    }
}
