// The engine's services: each engine makes its own on first use and ends them after its scene.
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rs;

namespace {

// Log that the destructors below append to. It outlives the engines, so it can be read after an
// engine's scope closes, and a test clears it before use.
std::vector<std::string> g_events;

struct Counter {
    int value = 0;
};

// Records its end, and may ask for another service while it goes.
struct Noisy {
    std::string name = "noisy";
    ~Noisy() { g_events.push_back(name + " ends"); }
};
struct Later {
    ~Later() { g_events.push_back("later ends"); }
};
struct AskedWhileEnding {
    ~AskedWhileEnding() { g_events.push_back("asked ends"); }
};
struct Asker {
    ~Asker() {
        g_events.push_back("asker ends");
        // Runs while the engine is ending its services, so Engine::Get() must still answer and a
        // new service must still be accepted.
        Engine::Get().service<AskedWhileEnding>();
    }
};

// A component whose end uses a service, as a physics body or a voice does.
class UsesCounter : public Component {
    RS_COMPONENT(UsesCounter)
public:
    static void Reflect(TypeBuilder<UsesCounter>&) {}
    void OnDestroy() override {
        // The value tells whether the service outlived the component: 7 is the counter the test
        // set, 0 would be one made afresh.
        g_events.push_back("component ends, counter " + std::to_string(Engine::Get().service<Counter>().value));
    }
};
RS_REGISTER(UsesCounter)

TEST(EngineServices, EachEngineStartsWithItsOwn) {
    {
        Engine first;
        EXPECT_EQ(first.findService<Counter>(), nullptr) << "made on first use only";
        first.service<Counter>().value = 5;
        EXPECT_EQ(&first.service<Counter>(), first.findService<Counter>()) << "one per engine";
        EXPECT_EQ(Engine::Get().service<Counter>().value, 5);
    }
    Engine second;
    EXPECT_EQ(second.findService<Counter>(), nullptr);
    EXPECT_EQ(second.service<Counter>().value, 0) << "nothing of the first engine is left";
}

TEST(EngineServices, EndAfterTheSceneNewestFirst) {
    g_events.clear();
    {
        Engine engine;
        engine.service<Noisy>();
        engine.service<Counter>().value = 7;
        engine.service<Later>();
        GameObject::Create("user")->AddComponent<UsesCounter>();
    }
    // Made in the order Noisy, Counter, Later. The scene goes first, then Later, Counter (which
    // logs nothing) and Noisy.
    EXPECT_EQ(g_events, (std::vector<std::string>{"component ends, counter 7", "later ends", "noisy ends"}));
}

TEST(EngineServices, OneAskedForWhileAnotherEndsIsServedAndEndsToo) {
    g_events.clear();
    {
        Engine engine;
        engine.service<Asker>();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"asker ends", "asked ends"}));
    Engine next;
    EXPECT_EQ(next.findService<AskedWhileEnding>(), nullptr);
}

TEST(EngineServicesDeath, AServiceWithNoEngineStopsWithAMessage) {
    // The statement runs in a child process, since it ends the process it runs in; the text is
    // matched against what that child writes to stderr.
    EXPECT_DEATH(Engine::Get().service<Counter>(), "no Engine running");
}

}  // namespace
