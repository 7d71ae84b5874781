#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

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
    EXPECT_FLOAT_EQ(cchild->transform().position().x, 11);
}
