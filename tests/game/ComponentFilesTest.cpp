// A scene names a component by its type; the type's code must be found from that name alone, so
// every registered component X is declared in a file named X.h (and defined beside it in X.cpp).
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace rs::test {
namespace {

TEST(ComponentFiles, EveryRegisteredComponentIsDeclaredInAHeaderOfItsName) {
    std::set<std::string> seen;
    for (const TypeInfo* t : reflect::All()) {
        std::filesystem::path header(t->header);
        std::string where = header.generic_string();
        if (where.find("tests/") != std::string::npos) continue;  // a test's own stand-in
        seen.insert(t->name);
        EXPECT_EQ(header.filename().string(), t->name + ".h") << t->name << " is declared in " << where;
    }
    // Components of every engine module and of the game, so the check cannot pass on an empty list.
    for (const char* name : {"Camera", "Light", "ParticleSystem", "HingeJoint", "BoxCollider", "Rigidbody", "Mask",
                             "CanvasGroup", "Button", "AudioListener", "Animator", "Gun", "Level", "DailyQuestItem"})
        EXPECT_TRUE(seen.count(name)) << name << " is not registered";
}

}  // namespace
}  // namespace rs::test
