// Object and component lifecycle: step order, deferred destruction, handles going null.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Probe.h"

namespace nock::test {
namespace {

using ::testing::ElementsAre;

// Members are destroyed in reverse order of declaration, so the journal has to stay above the
// engine. Probes write their steps to it as "name:step".
struct LifecycleTest : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
};

TEST_F(LifecycleTest, AddedComponentAwakesAtOnceAndStartsInTheNextTick) {
    GameObject* obj = engine.createObject("a");
    Probe* p = obj->addComponent<Probe>(journal, "a");
    // Both steps run inside addComponent because the object is active; only start is left for the
    // tick.
    EXPECT_THAT(journal, ElementsAre("a:awake", "a:enable"));
    EXPECT_EQ(p->updates, 0);
    engine.step();
    // The first tick runs start and then goes on to update and lateUpdate, so no tick is lost
    // between them.
    EXPECT_THAT(journal, ElementsAre("a:awake", "a:enable", "a:start"));
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(p->lateUpdates, 1);
}

// A component that adds another one from its update: the new one must wait for the next tick.
struct Spawner : Component {
    Journal* journal;
    Probe* child = nullptr;
    explicit Spawner(Journal& j) : journal(&j) {}
    void update() override {
        // The null check makes this happen once; without it every tick would add another probe.
        if (!child) child = gameObject().addComponent<Probe>(*journal, "late");
    }
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextTick) {
    auto* s = engine.createObject("s")->addComponent<Spawner>(journal);
    engine.step();
    ASSERT_NE(s->child, nullptr);
    EXPECT_EQ(s->child->updates, 0);
    // Awake and enable ran inside the running update, but start did not, so the new probe was not
    // slipped into the tick in progress.
    EXPECT_THAT(journal, ElementsAre("late:awake", "late:enable"));
    engine.step();
    EXPECT_EQ(s->child->updates, 1);
    EXPECT_EQ(journal.back(), "late:start");
}

TEST_F(LifecycleTest, TemplateStepsWaitUntilTheWholeRecipeIsBuilt) {
    // awake of the first component must already see the second one and the child.
    struct Looker : Component {
        // Both flags are set in awake alone, so they show what had been built at that moment. An
        // awake run straight from addComponent would leave them false.
        bool sawProbe = false, sawChild = false;
        void awake() override {
            sawProbe = gameObject().getComponent<Probe>() != nullptr;
            sawChild = transform().find("kid") != nullptr;
        }
    };
    Template tmpl{"thing", [&](GameObject& g) {
                      g.addComponent<Looker>();
                      g.addComponent<Probe>(journal, "root");
                      // Created under the root's transform, so the child belongs to the recipe and
                      // its steps are held back too.
                      g.engine().createObject("kid", &g.transform())->addComponent<Probe>(journal, "kid");
                      // Checked inside the recipe, after the last addComponent: nothing may have
                      // awoken yet.
                      EXPECT_TRUE(journal.empty());
                  }};
    GameObject* obj = engine.instantiate(tmpl, {3, 4}, 90);
    auto* looker = obj->getComponent<Looker>();
    EXPECT_TRUE(looker->sawProbe);
    EXPECT_TRUE(looker->sawChild);
    // Once the recipe ends, the root's components get their steps before the child's, and each one
    // gets awake and enable together. Looker writes nothing to the journal.
    EXPECT_THAT(journal, ElementsAre("root:awake", "root:enable", "kid:awake", "kid:enable"));
    EXPECT_EQ(obj->name(), "thing");
    EXPECT_EQ(obj->transform().position(), (Vec2{3, 4}));
    EXPECT_FLOAT_EQ(obj->transform().rotation(), 90);
}

TEST_F(LifecycleTest, InactiveTemplateAwakesOnFirstActivation) {
    Template tmpl{"parked", [&](GameObject& g) {
                      g.addComponent<Probe>(journal, "p");
                      // Switching off inside the recipe comes before the held-back awake, so the
                      // probe stays asleep even though it was added while the object was active.
                      g.setActive(false);
                  }};
    GameObject* obj = engine.instantiate(tmpl);
    engine.step();
    EXPECT_TRUE(journal.empty());
    obj->setActive(true);
    EXPECT_THAT(journal, ElementsAre("p:awake", "p:enable"));
    obj->setActive(false);
    obj->setActive(true);
    // Awake happens once in a component's life; later switches bring only disable and enable.
    EXPECT_THAT(journal, ElementsAre("p:awake", "p:enable", "p:disable", "p:enable"));
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsParentsAndDrivesSteps) {
    GameObject* root = engine.createObject("root");
    GameObject* mid = engine.createObject("mid", &root->transform());
    GameObject* leaf = engine.createObject("leaf", &mid->transform());
    auto* p = leaf->addComponent<Probe>(journal, "leaf");
    mid->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // activeSelf is the object's own switch and ignores its parents; activeInHierarchy needs every
    // object up to the root to be on.
    EXPECT_TRUE(leaf->activeSelf());
    root->setActive(false);
    // Now mid is on but root is off, so the leaf stays inactive and gets no enable.
    mid->setActive(true);  // still under an inactive root
    EXPECT_FALSE(leaf->activeInHierarchy());
    stepFor(engine, 3);
    EXPECT_EQ(p->updates, 0);
    root->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    engine.step();
    EXPECT_EQ(p->updates, 1);
    // Four switches above the leaf give only one disable and one enable, because steps follow
    // changes in its effective state. Turning root off while mid was already off adds nothing.
    // Start comes last, as no tick had run while the leaf was active.
    EXPECT_THAT(journal,
                ElementsAre("leaf:awake", "leaf:enable", "leaf:disable", "leaf:enable", "leaf:start"));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsItsObject) {
    auto* p = engine.createObject("a")->addComponent<Probe>(journal, "a");
    engine.step();
    p->setEnabled(false);
    stepFor(engine, 2);
    // Still the one update from before it was disabled; the two ticks since added none.
    EXPECT_EQ(p->updates, 1);
    p->setEnabled(true);
    engine.step();
    EXPECT_EQ(p->updates, 2);
    // Enabling again does not repeat start.
    EXPECT_THAT(journal, ElementsAre("a:awake", "a:enable", "a:start", "a:disable", "a:enable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheTickAndRefsGoNull) {
    GameObject* obj = engine.createObject("doomed");
    GameObject* kid = engine.createObject("kid", &obj->transform());
    auto* p = kid->addComponent<Probe>(journal, "kid");
    Ref<GameObject> objRef = obj->ref();
    Ref<Probe> probeRef(p);
    Ref<Transform> kidTransform(&kid->transform());
    // Only the parent is named, yet the child, its probe and its transform must go with it.
    engine.destroy(obj);
    EXPECT_TRUE(objRef);  // still there until the tick ends
    engine.step();
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(kidTransform);
    EXPECT_EQ(objRef.get(), nullptr);
    EXPECT_TRUE(objRef == nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
    // The child's component gets its onDestroy although only the parent was asked to go.
    EXPECT_EQ(journal.back(), "kid:destroy");
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeAndStandsStillAtScaleZero) {
    Ref<GameObject> ref = engine.createObject("x")->ref();
    engine.destroy(ref.get(), 0.5f);
    // At 60 ticks a second, 0.5 s is 30 ticks, so 29 leave the object one tick short. The 100
    // ticks at scale zero add nothing, and the next one at normal scale completes the delay.
    stepFor(engine, 29);
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(0);
    stepFor(engine, 100);
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(1);
    engine.step();  // the 30th game tick: 0.5 s
    EXPECT_FALSE(ref);
}

// Destroys every object in the list from its own update, including ones not yet updated.
struct Killer : Component {
    std::vector<Ref<GameObject>>* victims;
    explicit Killer(std::vector<Ref<GameObject>>& v) : victims(&v) {}
    void update() override {
        // The killer is not in its own list and runs again on the next tick, when each handle
        // yields null, so destroy has to accept null.
        for (auto& v : *victims) engine().destroy(v.get());
    }
};

TEST_F(LifecycleTest, DestroyingDuringUpdateIsSafeAndOthersStillUpdateThisTick) {
    std::vector<Ref<GameObject>> victims;
    std::vector<Probe*> probes;
    engine.createObject("killer")->addComponent<Killer>(victims);
    for (int i = 0; i < 5; ++i) {
        // Not a bare "v" + ...: that trips a false -Wrestrict in GCC 12 at -O3.
        GameObject* g = engine.createObject(std::string("v") + std::to_string(i));
        probes.push_back(g->addComponent<Probe>(journal, "v"));
        probes.back()->logUpdates = true;
        victims.push_back(g->ref());
    }
    engine.step();
    // Being marked for destruction does not take a component out of the current tick: all five
    // still update, then all five are destroyed at its end.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v:update"), 5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v:destroy"), 5);
    for (auto& v : victims) EXPECT_FALSE(v);
    EXPECT_EQ(engine.objectCount(), 1u);
    engine.step();  // no dangling updater left behind
}

TEST_F(LifecycleTest, OnDestroyThatDestroysMoreIsFlushedInTheSameTick) {
    struct Chain : Component {
        Ref<GameObject> next;
        // Runs while the engine is already clearing destroyed objects, so the request joins work
        // in progress. The engine must keep going until no requests are left.
        void onDestroy() override { engine().destroy(next.get()); }
    };
    GameObject* a = engine.createObject("a");
    GameObject* b = engine.createObject("b");
    GameObject* c = engine.createObject("c");
    // a takes b and b takes c. c has no Chain, so the sequence ends there, and one step must clear
    // all three.
    a->addComponent<Chain>()->next = b->ref();
    b->addComponent<Chain>()->next = c->ref();
    Ref<GameObject> cRef = c->ref();
    engine.destroy(a);
    engine.step();
    EXPECT_FALSE(cRef);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* g = engine.createObject("g");
    auto* p = g->addComponent<Probe>(journal, "p");
    Ref<Probe> ref(p);
    engine.step();
    engine.destroy(p);
    engine.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->getComponent<Probe>(), nullptr);
    // A component that is enabled when destroyed gets disable before destroy.
    EXPECT_THAT(journal, ElementsAre("p:awake", "p:enable", "p:start", "p:disable", "p:destroy"));
    engine.step();
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    GameObject* g = engine.createObject("g");
    // Switched off before the probe is added, so awake never runs. Since onDestroy undoes what
    // awake set up, it must be left out as well.
    g->setActive(false);
    g->addComponent<Probe>(journal, "p");
    engine.destroy(g);
    engine.step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, EngineTeardownDestroysEverythingWithCallbacks) {
    Journal j;
    {
        // The inner block ends the engine's life before the check, while the journal declared
        // outside it is still there to be written to.
        Engine e;
        e.createObject("a")->addComponent<Probe>(j, "a");
        e.step();
    }
    EXPECT_EQ(j.back(), "a:destroy");
}

TEST_F(LifecycleTest, ComponentLookupsFollowTheHierarchy) {
    GameObject* root = engine.createObject("root");
    GameObject* kid = engine.createObject("kid", &root->transform());
    GameObject* hidden = engine.createObject("hidden", &root->transform());
    auto* kidProbe = kid->addComponent<Probe>(journal, "k");
    auto* hiddenProbe = hidden->addComponent<Probe>(journal, "h");
    hidden->setActive(false);
    // The root has no probe of its own, so the search goes down and finds the active child's.
    EXPECT_EQ(root->getComponentInChildren<Probe>(), kidProbe);
    EXPECT_EQ(root->getComponentsInChildren<Probe>().size(), 1u);
    // Passing true takes in inactive objects, which adds the hidden probe.
    EXPECT_EQ(root->getComponentsInChildren<Probe>(true).size(), 2u);
    // The search upward starts at the object itself, not at its parent.
    EXPECT_EQ(kid->getComponentInParent<Probe>(), kidProbe);
    root->addComponent<Spawner>(journal);
    EXPECT_NE(kid->getComponentInParent<Spawner>(), nullptr);
    // The hidden object's own probe is skipped because it is inactive, and the root above has
    // none.
    EXPECT_EQ(hidden->getComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(hidden->getComponentInParent<Probe>(true), hiddenProbe);
    EXPECT_EQ(engine.findObjectOfType<Spawner>(), root->getComponent<Spawner>());
}

TEST_F(LifecycleTest, LayersOutsideTheRangeAreRefused) {
    GameObject* g = engine.createObject("g");
    LogCapture log;
    g->setLayer(31);
    g->setLayer(32);
    g->setLayer(-1);
    // 31 is the highest layer accepted. 32 and -1 each log one line and leave the earlier value in
    // place.
    EXPECT_EQ(g->layer(), 31);
    EXPECT_EQ(log.lines().size(), 2u);
}

// A system hooked into the tick writes down when it runs, next to a component's steps.
struct OrderSystem : EngineSystem {
    Journal* j;
    explicit OrderSystem(Journal& jj) : j(&jj) {}
    void beforeUpdate() override { j->push_back("input"); }
    // The two names tell a normal step from one with zero time, so a physics call made while time
    // stands still would show up in the journal.
    void fixedStep(float dt) override { j->push_back(dt > 0 ? "physics" : "physics0"); }
    void afterLateUpdate() override { j->push_back("afterLate"); }
    void render() override { j->push_back("render"); }
};

struct OrderProbe : Component {
    Journal* j;
    explicit OrderProbe(Journal& jj) : j(&jj) {}
    void start() override {
        j->push_back("start");
        // Zero delay and zero interval must mean one call per tick, not an endless loop within
        // one.
        invokeRepeating("tick", 0, 0, [this] { j->push_back("invoke"); });
    }
    void update() override { j->push_back("update"); }
    void lateUpdate() override { j->push_back("late"); }
    void onDestroy() override { j->push_back("destroy"); }
};

TEST_F(LifecycleTest, TickRunsItsPhasesInOrderAndSkipsPhysicsAtScaleZero) {
    engine.setService<OrderSystem>(std::make_unique<OrderSystem>(journal));
    GameObject* g = engine.createObject("g");
    g->addComponent<OrderProbe>(journal);
    engine.step();
    EXPECT_THAT(journal,
                ElementsAre("input", "start", "update", "invoke", "physics", "late", "afterLate", "render"));
    journal.clear();
    engine.time().setTimeScale(0);
    // Asked for before the tick, yet update and lateUpdate still run. The object goes after
    // afterLate and before render, so it is never drawn in the tick that removes it.
    engine.destroy(g);
    engine.step();
    // At scale zero both the repeating call and physics drop out, while update, lateUpdate and
    // render go on.
    EXPECT_THAT(journal, ElementsAre("input", "update", "late", "afterLate", "destroy", "render"));
}

TEST_F(LifecycleTest, ServicesAreFoundByTypeAndReplaced) {
    struct Clock {
        int id;
    };
    EXPECT_EQ(engine.service<Clock>(), nullptr);
    // Clock is a plain struct, so a service need not be an EngineSystem. The engine takes
    // ownership, and the type is the key: setting a second Clock replaces the first.
    engine.setService(std::make_unique<Clock>(Clock{1}));
    EXPECT_EQ(engine.service<Clock>()->id, 1);
    engine.setService(std::make_unique<Clock>(Clock{2}));
    EXPECT_EQ(engine.service<Clock>()->id, 2);
}

}  // namespace
}  // namespace nock::test

namespace nock::test {
namespace {

// The tick calls only the steps a component type overrides, wherever in its chain it does.
struct OnlyLate : Component {
    int* calls;
    explicit OnlyLate(int& c) : calls(&c) {}
    void lateUpdate() override { ++*calls; }
};
struct Ticking : Component {
    int* calls;
    explicit Ticking(int& c) : calls(&c) {}
    void update() override { ++*calls; }
};
// Overrides nothing itself, so its update step can be found only through its base class.
struct TickingChild : Ticking {
    using Ticking::Ticking;
};
struct Quiet : Component {};

TEST(ComponentSteps, AreTakenFromWhatTheTypeOverrides) {
    // The steps are worked out from the type alone, with no object created.
    EXPECT_EQ(Component::stepsOf<Quiet>(), kNoSteps);
    EXPECT_EQ(Component::stepsOf<OnlyLate>(), kLateUpdateStep);
    EXPECT_EQ(Component::stepsOf<TickingChild>(), kUpdateStep);
    EXPECT_EQ(Component::stepsOf<Probe>(), kUpdateStep | kLateUpdateStep);
}

TEST(ComponentSteps, InheritedOverridesAreStillCalled) {
    Engine engine;
    // These die before the engine does, which works because the components write to them only from
    // update and lateUpdate, not during teardown.
    int late = 0, updates = 0;
    GameObject* obj = engine.createObject("a");
    obj->addComponent<OnlyLate>(late);
    obj->addComponent<TickingChild>(updates);
    obj->addComponent<Quiet>();
    for (int i = 0; i < 3; ++i) engine.step();
    // Three ticks give three calls each: the first tick counts too, since start and the updates
    // share it.
    EXPECT_EQ(late, 3);
    EXPECT_EQ(updates, 3);
}

}  // namespace
}  // namespace nock::test
