// Scene loads replace what does not survive them; persistent single instances stay unique.
#include <gtest/gtest.h>

#include "Probe.h"

namespace nock::test {
namespace {

// A long-lived manager as the game writes them.
struct Manager : Component {
    // The slot is static, so every engine in the process shares it, and a value left behind by one
    // test would be seen by the next.
    static inline InstanceSlot<Manager> Instance;
    bool duplicate = false;
    int id = 0;
    // A refused claim marks this manager as the duplicate. The first one to wake takes the slot
    // and keeps the flag false.
    void awake() override { duplicate = !claimPersistentInstance(Instance, *this); }
};

// The battle pool's kind of single instance: registers, never destroys anyone.
struct Local : Component {
    static inline InstanceSlot<Local> Instance;
    void awake() override { Instance.claim(*this); }
};

// Registers both scene builders before each test. The number of Menu builds becomes the new
// manager's id, so an id of 1 or 2 tells which load made that manager.
struct SceneTest : ::testing::Test {
    Engine engine;
    int menuBuilds = 0;
    void SetUp() override {
        engine.scenes().add("Menu", [this](Engine& e) {
            ++menuBuilds;
            GameObject* m = e.createObject("Managers");
            m->addComponent<Manager>()->id = menuBuilds;
            e.createObject("MenuCanvas");
            e.createObject("Local")->addComponent<Local>();
        });
        engine.scenes().add("Gameplay", [](Engine& e) {
            e.createObject("Battle");
            e.createObject("Local")->addComponent<Local>();
        });
    }
    std::vector<std::string> rootNames() const {
        std::vector<std::string> names;
        for (GameObject* r : engine.roots()) names.push_back(r->name());
        return names;
    }
};

// load() only records the request: roots and active name stay empty until the tick runs. The roots
// then stand in the order in which the builder created them.
TEST_F(SceneTest, LoadIsDeferredToTheEndOfTheTick) {
    engine.scenes().load("Menu");
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_EQ(engine.scenes().activeName(), "");
    engine.step();
    EXPECT_EQ(engine.scenes().activeName(), "Menu");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Managers", "MenuCanvas", "Local"}));
}

// What a frame sees of the scene: a new scene is first drawn after its components have started.
TEST_F(SceneTest, ANewSceneIsFirstDrawnOnceItsComponentsHaveStarted) {
    struct Started : Component {
        bool started = false;
        void start() override { started = true; }
    };
    struct Frames : EngineSystem {
        Engine* engine = nullptr;
        std::vector<bool> startedWhenDrawn;
        void render() override {
            Started* s = nullptr;
            // With no "Battle" root the pointer stays null and the frame is recorded as false,
            // just like a component that exists but has not started.
            for (GameObject* r : engine->roots())
                if (r->name() == "Battle") s = r->getComponent<Started>();
            startedWhenDrawn.push_back(s && s->started);
        }
    } frames;
    frames.engine = &engine;
    engine.addSystem(&frames);
    engine.scenes().add("Battle", [](Engine& e) { e.createObject("Battle")->addComponent<Started>(); });
    engine.step();
    engine.scenes().load("Battle");
    engine.step();  // loads at the end of the tick: nothing of it is drawn yet
    engine.step();
    engine.step();
    EXPECT_EQ(frames.startedWhenDrawn, (std::vector<bool>{false, true, true}));
    // Loaded before a tick (as the first scene is): started in that tick and drawn after it.
    frames.startedWhenDrawn.clear();
    engine.scenes().load("Battle");
    // flush() carries out the pending load without a tick, so the components are already there
    // when the next step begins.
    engine.flush();
    engine.step();
    // The system is a local, while the engine belongs to the fixture and outlives it, so it must
    // be unregistered before this function returns.
    engine.removeSystem(&frames);
    EXPECT_EQ(frames.startedWhenDrawn, (std::vector<bool>{true}));
}

// Mixes objects from a scene with objects made by hand, since a load must treat both alike. Refs
// are used because they turn false once their object is destroyed, where a raw pointer would
// dangle.
TEST_F(SceneTest, LoadReplacesEverythingNotMarkedToSurvive) {
    engine.scenes().load("Menu");
    engine.flush();
    // Root 1 is MenuCanvas: the Menu builder creates Managers, MenuCanvas and Local in that order.
    Ref<GameObject> canvas = engine.roots()[1]->ref();
    GameObject* loose = engine.createObject("loose");
    GameObject* keeper = engine.createObject("keeper");
    // The child is never marked itself; it must survive through its marked parent.
    GameObject* keptKid = engine.createObject("keptKid", &keeper->transform());
    keeper->dontDestroyOnLoad();
    Ref<GameObject> looseRef = loose->ref(), kidRef = keptKid->ref();
    engine.scenes().load("Gameplay");
    engine.step();
    EXPECT_FALSE(canvas);
    EXPECT_FALSE(looseRef);
    EXPECT_TRUE(kidRef);
    // Survivors come first in their old order, then the new scene's objects. Managers is kept
    // although this test never marks it, because its component claimed a persistent instance in
    // awake(). The Local listed here is Gameplay's own.
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Managers", "keeper", "Battle", "Local"}));
}

// Gameplay is loaded in between to show that the manager outlives a scene that has none of its
// own. The second Menu load then builds a manager with id 2, which finds the slot taken.
TEST_F(SceneTest, PersistentInstanceSurvivesAndALaterDuplicateDestroysItself) {
    engine.scenes().load("Menu");
    engine.flush();
    Manager* first = Manager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    engine.scenes().load("Gameplay");
    engine.step();
    engine.scenes().load("Menu");  // brings a second manager along
    engine.step();
    // Proves that the builder ran twice, so a second manager really was made and the single one
    // found below is not simply the result of a skipped build.
    EXPECT_EQ(menuBuilds, 2);
    EXPECT_EQ(Manager::Instance.get(), first);
    std::vector<Manager*> managers;
    for (GameObject* r : engine.roots())
        if (auto* m = r->getComponent<Manager>()) managers.push_back(m);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], first);
    EXPECT_FALSE(first->duplicate);
}

TEST_F(SceneTest, SceneLocalInstanceIsReplacedWhenItsSceneGoes) {
    engine.scenes().load("Gameplay");
    engine.flush();
    Ref<Local> first(Local::Instance.get());
    ASSERT_TRUE(first);
    // Loading the scene that is already active still replaces it, so the same name gives a new
    // Local.
    engine.scenes().load("Gameplay");
    engine.step();
    EXPECT_FALSE(first);           // the old one went with its scene...
    EXPECT_TRUE(Local::Instance);  // ...and the new scene's one took the slot
}

// Uses a second engine beside the fixture's to show that destroying an engine empties the static
// slot, and that a later engine can fill it again.
TEST_F(SceneTest, AFreshEngineStartsWithNoStaleInstance) {
    {
        Engine other;
        other.createObject("m")->addComponent<Manager>();
        EXPECT_TRUE(Manager::Instance);
    }
    EXPECT_FALSE(Manager::Instance);
    engine.scenes().load("Menu");
    engine.flush();
    EXPECT_TRUE(Manager::Instance);
}

// Walks through the three sources in turn: an unregistered component in the scene, then the
// registered one, then a new object. Each stage needs the slot state left by the one before.
TEST_F(SceneTest, FindOrCreateInstanceTakesTheRegisteredThenAnyInTheSceneThenMakesOne) {
    GameObject* hidden = engine.createObject("hidden");
    hidden->setActive(false);  // no awake yet, so the slot stays empty
    Local* inScene = hidden->addComponent<Local>();
    ASSERT_FALSE(Local::Instance);
    EXPECT_EQ(&findOrCreateInstance(engine, Local::Instance, "made"), inScene);
    // The first lookup also registers what it found, so the second call can answer from the slot.
    EXPECT_EQ(Local::Instance.get(), inScene);
    EXPECT_EQ(&findOrCreateInstance(engine, Local::Instance, "made"), inScene);

    engine.destroy(hidden);
    // Completes the destruction, leaving neither a registered nor a findable Local, so the next
    // call has to make one.
    engine.flush();
    Local& made = findOrCreateInstance(engine, Local::Instance, "made", /*persistent=*/true);
    EXPECT_EQ(made.gameObject().name(), "made");
    EXPECT_EQ(Local::Instance.get(), &made);
    Ref<Local> kept(&made);
    // Menu builds a Local of its own that claims the same slot, so the check below follows the
    // made object through its Ref and not through the slot.
    engine.scenes().load("Menu");
    engine.flush();
    EXPECT_TRUE(kept);  // the new object survives scene loads
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithALogLine) {
    LogCapture log;
    engine.scenes().load("Nowhere");
    // The refusal happens in load() itself: nothing is queued, so no tick is needed to see it.
    EXPECT_FALSE(engine.scenes().loadPending());
    EXPECT_TRUE(log.contains("Nowhere"));
}

TEST_F(SceneTest, LoadedListenersHearTheName) {
    std::vector<std::string> heard;
    engine.scenes().addLoadedListener([&](const std::string& n) { heard.push_back(n); });
    engine.scenes().load("Menu");
    engine.step();
    engine.scenes().load("Gameplay");
    engine.step();
    // One call for each completed load, in load order.
    EXPECT_EQ(heard, (std::vector<std::string>{"Menu", "Gameplay"}));
}

}  // namespace
}  // namespace nock::test
