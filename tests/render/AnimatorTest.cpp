// The animator's state machine and clips on a small jointed figure.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

namespace nock::test {
namespace {

// Builds a controller with idle, walk, throw and hit states and plays it on a small figure,
// checking which state is current and where the limbs stand. Parameters set on the animator take
// effect at the next advance, which picks transitions and poses the child transforms named by the
// clips' paths. Most tests call advance directly for exact times; those about game time and
// disabling go through engine.step instead.
std::shared_ptr<AnimationClip> clip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// Parameters and transitions as a fighter's content sets them up.
std::shared_ptr<const AnimatorController> figureController(float throwFade = 0.0f) {
    auto idle = clip("idle", 1.0f, true);
    // Keys are pairs of time in seconds and angle in degrees; the last repeats the first so that
    // the loop closes without a jump.
    idle->rotate("ArmR", {{0, 0}, {0.5f, 10}, {1.0f, 0}});
    auto walk = clip("walk", 0.8f, true);
    walk->rotate("LegL", {{0, -20}, {0.4f, 20}, {0.8f, -20}});
    auto throwClip = clip("throw", 0.5f, false);
    throwClip->rotate("ArmR", {{0, 0}, {0.25f, 90}, {0.5f, 0}})
        .track("ArmR/Hand", AnimProperty::PositionX, {{0, 0.3f}, {0.5f, 0.6f}});
    auto hit = clip("hit", 0.3f, false);
    hit->rotate("", {{0, 0}, {0.15f, -15}, {0.3f, 0}});

    auto c = std::make_shared<AnimatorController>();
    c->addFloat("speed").addTrigger("Attack").addBool("hit");
    // The order matters: idle is added first, and the animator starts there and returns there on
    // reactivation.
    c->addState("idle", idle).addState("walk", walk).addState("throw", throwClip).addState("hit", hit);
    c->addTransition(
        {AnimatorController::kAnyState, "throw", {{"Attack", Condition::If}}, false, 1, throwFade});
    // No condition, only the final flag: the throw leaves for idle when its clip has played out.
    c->addTransition({"throw", "idle", {}, true});
    c->addTransition({AnimatorController::kAnyState, "hit", {{"hit", Condition::If}}});
    c->addTransition({"hit", "idle", {{"hit", Condition::IfNot}}});
    c->addTransition({"idle", "walk", {{"speed", Condition::Greater, 0.5f}}});
    c->addTransition({"walk", "idle", {{"speed", Condition::Less, 0.5f}}});
    return c;
}

// The members must keep this order, since each initializer uses ones declared above it. The raw
// pointers refer to objects made by the engine, which is declared first and so destroyed last.
struct AnimatorTest : ::testing::Test {
    Engine engine;
    GameObject* body = engine.createObject("Archer");
    Transform* arm = &engine.createObject("ArmR", &body->transform())->transform();
    Transform* hand = &engine.createObject("Hand", arm)->transform();
    Transform* leg = &engine.createObject("LegL", &body->transform())->transform();
    Animator* anim = body->addComponent<Animator>(figureController());

    void run(float seconds, float dt = 1.0f / 60.0f) {
        // The small margin keeps rounding in the summed t from adding a tick: 0.25 s should take
        // 15 steps of 1/60.
        for (float t = 0; t < seconds - 1e-6f; t += dt) anim->advance(dt);
    }
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndReportsClipLengthAndLoop) {
    EXPECT_EQ(anim->currentStateName(), "idle");
    struct Case {
        const char* name;
        float length;
        bool loop;
    };
    for (Case c : {Case{"idle", 1.0f, true}, Case{"walk", 0.8f, true}, Case{"throw", 0.5f, false},
                   Case{"hit", 0.3f, false}}) {
        auto found = anim->controller()->findClip(c.name);
        ASSERT_TRUE(found) << c.name;
        EXPECT_FLOAT_EQ(found->length(), c.length) << c.name;
        EXPECT_EQ(found->isLooping(), c.loop) << c.name;
    }
    EXPECT_EQ(anim->controller()->findClip("jump"), nullptr);
}

TEST_F(AnimatorTest, TriggerPlaysThrowOnceThenReturnsToIdle) {
    anim->setTrigger("Attack");
    // A zero step takes the transition without using up clip time, so the run below starts at the
    // throw's beginning.
    anim->advance(0.0f);
    EXPECT_EQ(anim->currentStateName(), "throw");
    run(0.25f);
    EXPECT_NEAR(arm->localRotation(), 90.0f, 1.0f);  // the clip moves the named limb
    // Halfway between the keys 0.3 and 0.6, since 0.25 s is half of the 0.5 s track.
    EXPECT_NEAR(hand->localPosition().x, 0.45f, 0.01f);
    // Brings the total to 0.55 s, just past the clip's 0.5 s.
    run(0.30f);
    EXPECT_EQ(anim->currentStateName(), "idle");
    // The trigger was used up: no second throw.
    run(1.0f);
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, FloatParameterSwitchesBetweenIdleAndWalk) {
    anim->setFloat("speed", 1.0f);
    anim->advance(1.0f / 60.0f);
    EXPECT_EQ(anim->currentStateName(), "walk");
    // Angles read back in 0 to 360, so -20 appears as 340; the leg turns 40 degrees in 0.4 s,
    // which is 40/24 or about 1.67 in one tick. The advance that switches state therefore also
    // plays the new clip.
    EXPECT_NEAR(leg->localRotation(), 360.0f - 20.0f + 40.0f / 24.0f, 0.5f);  // one tick into the step
    anim->setFloat("speed", 0.0f);
    anim->advance(1.0f / 60.0f);
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, BoolHoldsItsStateUntilCleared) {
    anim->setBool("hit", true);
    run(1.0f);  // far past the clip's length: the bool keeps it
    EXPECT_EQ(anim->currentStateName(), "hit");
    anim->setBool("hit", false);
    anim->advance(0.0f);
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, LoopingClipWrapsAndOneShotHoldsItsLastFrame) {
    run(1.25f);  // idle: 0.25 s into its second loop
    // The arm rises from 0 to 10 over the first 0.5 s, so 0.25 s gives 5.
    EXPECT_NEAR(arm->localRotation(), 5.0f, 0.5f);
    anim->setTrigger("Attack");
    anim->advance(0.0f);
    auto* c = anim->currentClip();
    ASSERT_NE(c, nullptr);
    // The throw does not loop, so a time past its end is held at its length, 0.5.
    EXPECT_FLOAT_EQ(c->wrap(2.0f), 0.5f);
}

TEST_F(AnimatorTest, SpeedZeroAndDisablingHoldThePose) {
    anim->setTrigger("Attack");
    anim->advance(0.0f);
    run(0.1f);
    float before = arm->localRotation();
    anim->setSpeed(0.0f);
    run(1.0f);
    EXPECT_FLOAT_EQ(arm->localRotation(), before);
    EXPECT_EQ(anim->currentStateName(), "throw");
    anim->setSpeed(1.0f);
    anim->setEnabled(false);
    // Stepping the engine, not calling advance, tests that a disabled animator is left out of the
    // regular update.
    for (int i = 0; i < 30; ++i) engine.step();
    EXPECT_FLOAT_EQ(arm->localRotation(), before);
}

TEST_F(AnimatorTest, ReactivationStartsOverFromTheFirstState) {
    anim->setFloat("speed", 1.0f);
    anim->setTrigger("Attack");
    anim->advance(0.1f);
    ASSERT_EQ(anim->currentStateName(), "throw");
    body->setActive(false);
    body->setActive(true);
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
    // Parameters are reset too; a speed still at 1 would send the figure on to walk.
    EXPECT_FLOAT_EQ(anim->getFloat("speed"), 0.0f);
}

TEST_F(AnimatorTest, PlaybackSpeedShortensTheClipInTime) {
    anim->setSpeed(2.0f);
    anim->setTrigger("Attack");
    anim->advance(0.0f);
    run(0.3f);  // 0.6 s of clip at double speed: past its end
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, UpdateFollowsScaledGameTime) {
    anim->setTrigger("Attack");
    engine.step();
    ASSERT_EQ(anim->currentStateName(), "throw");
    engine.time().setTimeScale(0.0f);
    // With time scale 0 these steps add no scaled time, so the throw cannot reach its end.
    for (int i = 0; i < 120; ++i) engine.step();
    EXPECT_EQ(anim->currentStateName(), "throw");
    anim->setUnscaledTime(true);  // popup animations run while the game is paused
    for (int i = 0; i < 40; ++i) engine.step();
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, CrossFadeBlendsThePoses) {
    Animator* faded = engine.createObject("Other")->addComponent<Animator>(figureController(0.2f));
    // Created after the animator was added, yet the clip still has to find and move it.
    Transform* otherArm = &engine.createObject("ArmR", &faded->transform())->transform();
    for (int i = 0; i < 30; ++i) faded->advance(1.0f / 60.0f);  // idle at 0.5 s: arm at 10
    faded->setTrigger("Attack");
    faded->advance(0.1f);  // half-way through the fade; throw at 0.1 s says 36
    EXPECT_TRUE(faded->isInTransition());
    float r = otherArm->localRotation();
    // An even blend of about 10 and 36 is near 23; the bounds shut out either pose on its own.
    EXPECT_GT(r, 12.0f);
    EXPECT_LT(r, 34.0f);
    // 0.25 s in all exceeds the 0.2 s fade.
    faded->advance(0.15f);
    EXPECT_FALSE(faded->isInTransition());
}

TEST_F(AnimatorTest, UnknownParameterIsReportedAndIgnored) {
    LogCapture log;
    anim->setTrigger("Jump");
    // The wrong type must leave the bool false, or the any-state transition would move the figure
    // to hit.
    anim->setFloat("hit", 1.0f);  // a bool, not a float
    EXPECT_TRUE(log.contains("Jump"));
    EXPECT_TRUE(log.contains("\"hit\""));
    EXPECT_FALSE(anim->getBool("hit"));
    anim->advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "idle");
}

}  // namespace
}  // namespace nock::test
