// GameObject::Find remembers its answers; every change Find can see must show at once.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rs;

namespace {
// The answer without memory: what Find must return.
GameObject* Scan(std::string_view path) {
    // A plain name matches an active object at any depth. A path needs an active root of the first
    // name, and the rest goes to Transform::Find: "Zone/Canvas/Question" splits into "Zone" and
    // "Canvas/Question".
    size_t slash = path.find('/');
    for (auto& o : Engine::Get().scene().objects()) {
        if (o->isDestroying() || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->name() == path) return o.get();
        } else if (!o->transform().parent() && o->name() == path.substr(0, slash)) {
            // A root of the right name without the rest below it does not end the search: after
            // the rename step two roots are called "Zone".
            if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}
}  // namespace

TEST(Find, AnswersFollowEveryChangeOfTheHierarchy) {
    Engine engine;
    GameObject* zone = GameObject::Create("Zone");
    GameObject* canvas = GameObject::Create("Canvas", &zone->transform());
    GameObject* question = GameObject::Create("Question", &canvas->transform());
    GameObject* other = GameObject::Create("Other");
    // "Late" and "Other/Question" match nothing at first, so a remembered miss must also give way
    // once the object appears.
    const std::vector<std::string> paths = {"Zone/Canvas/Question", "Zone", "Question", "Other", "Late",
                                            "Other/Question", "Zone/Canvas"};
    GameObject* late = nullptr;
    // The steps build on each other and must keep this order: "destroyed" uses the object that
    // "made" creates, and "removed" runs the frame after it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"root off", [&] { zone->SetActive(false); }},
        {"root on", [&] { zone->SetActive(true); }},
        {"child off", [&] { canvas->SetActive(false); }},
        {"child on", [&] { canvas->SetActive(true); }},
        {"made", [&] { late = GameObject::Create("Late"); }},
        {"renamed", [&] { other->setName("Zone"); }},
        {"renamed back", [&] { other->setName("Other"); }},
        {"reparented", [&] { question->transform().SetParent(&other->transform(), false); }},
        {"moved back", [&] { question->transform().SetParent(&canvas->transform(), false); }},
        {"sibling moved", [&] {
             GameObject::Create("Question", &canvas->transform());
             // The new child stands second, after the original Question; moving it to the front
             // changes which of the two same-named siblings comes first.
             canvas->transform().GetChild(1)->SetSiblingIndex(0);
         }},
        {"destroyed", [&] { Destroy(late); }},
        {"removed", [&] { engine.Frame(1.0f / 60); }},
        {"destroyed now", [&] { DestroyImmediate(zone); }},
    };
    for (auto& [what, change] : steps) {
        change();
        for (const std::string& p : paths) {
            EXPECT_EQ(GameObject::Find(p), Scan(p)) << what << ": " << p;
            // The second ask can be answered from memory, which the first has just filled.
            EXPECT_EQ(GameObject::Find(p), Scan(p)) << what << " (asked again): " << p;
        }
    }
}
