// Aiming with the keyboard and a game controller, through the engine's input as real devices
// feed it: the aim moves, the shot leaves with the strength the aim stands for, a long hold
// charges, a pad pulled out mid-shot fires nothing, and the mouse takes the aim back. Also the
// ghost of the last shot and the drag-sensitivity setting.
#include <memory>

#include "FighterScene.h"
#include "engine/input/Input.h"
#include "game/battle/DeviceAim.h"
#include "game/core/PlaySettings.h"

namespace fighter_test {
namespace {

using nock::Key;
using nock::PadAxis;
using nock::PadEvent;

// The fixture for the tests that steer without a mouse. Helpers only queue input events; the game
// reads them when the clock runs, so each injection has to be followed by Ticks or Seconds before
// its effect can be checked.
class DeviceAiming : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        // The engine owns the service through the unique_ptr; the fixture keeps only a borrowed
        // pointer, valid as long as this service stays installed.
        input = &engine.setService<nock::Input>(std::make_unique<nock::Input>(engine));
        input->setReadSdlEvents(false);
        player = Player();
        ASSERT_NE(player, nullptr);
    }

    PlayerInput& Aim() { return gameplay->m_PlayerInput; }
    DeviceAim& Device() { return Aim().m_DeviceAim; }
    void Down(Key k) { input->injectKey({k}); }
    // The third value marks a release and the second one Alt, so a plain release is {k, false,
    // true}.
    void Up(Key k) { input->injectKey({k, false, true}); }
    // The extra tick after the release lets the game take in the key-up, so the aim is at rest
    // when the test reads it.
    void HoldFor(Key k, float seconds) {
        Down(k);
        Seconds(seconds);
        Up(k);
        Ticks(1);
    }
    void Pad(PadEvent::Type type) { input->injectPad({type, kPad}); }
    void Axis(PadAxis axis, float v) {
        PadEvent e{PadEvent::Type::Axis, kPad};
        e.axis = axis;
        e.value = v;
        input->injectPad(e);
    }
    // The shot the aim stands for: its direction from the angle, its strength from the reach.
    Vec2 ExpectedVelocity() const {
        // fAngle is in degrees and the factor is pi / 180, because cos and sin take radians.
        const float a = gameplay->m_PlayerInput.m_DeviceAim.fAngle * 0.017453292f;
        // Strength grows linearly with the reach: a reach of 2 gives 5.0 + 4.4 * 2 = 13.8. The
        // arrow test for the player's own shot uses the inverse of this line.
        const float strength = 5.0f + 4.4f * gameplay->m_PlayerInput.m_DeviceAim.fReach;
        return Vec2{std::cos(a), std::sin(a)} * strength;
    }
    Vec2 LaunchVelocity(std::size_t i) {
        return log->launched[i]->gameObject().getComponent<nock::Rigidbody2D>()->velocity();
    }
    // Call it as soon as the launch is seen: it reads the body's present velocity, which gravity
    // goes on changing. A failed ASSERT leaves only this helper, and the calling test carries on.
    void ExpectLaunchedWith(Vec2 expected, std::size_t i = 0) {
        ASSERT_GT(log->launched.size(), i);
        const Vec2 v = LaunchVelocity(i);
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 29.4f * kTick + 1e-3f);  // one step of gravity
    }

    // Every pad event here carries this one id, so that connecting, moving an axis and pulling out
    // all concern the same pad.
    static constexpr int kPad = 4;
    nock::Input* input = nullptr;
    Character* player = nullptr;
};

// One key and what it does to the aim. The signs are 1, -1 or 0 and multiply the expected change,
// so a 0 demands that this half of the aim stays where it started.
struct SteerCase {
    const char* name;
    Key key;
    int angleSign;
    int reachSign;
};

class DeviceSteer : public DeviceAiming, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(DeviceSteer, ArrowsAndWasdTurnAndStretchTheAim) {
    const SteerCase& c = GetParam();
    HoldFor(c.key, 0.5f);
    const float turned = Device().fAngle - DeviceAim::kStartAngle;
    const float stretched = Device().fReach - DeviceAim::kStartReach;
    // Half a second at full tilt, give or take a tick.
    EXPECT_NEAR(turned, c.angleSign * DeviceAim::kTurnSpeed * 0.5f, DeviceAim::kTurnSpeed * 2 * kTick);
    // For "up" the reach sign is 0, so the expected stretch is 0 with the same two-tick allowance;
    // a key that moved both halves of the aim would fail here.
    EXPECT_NEAR(stretched, c.reachSign * DeviceAim::kReachSpeed * 0.5f, DeviceAim::kReachSpeed * 2 * kTick);
    EXPECT_TRUE(Device().bEngaged);
    // The dots follow the aim, and nothing was shot.
    const Vec2 first = Aim().m_DrawTrajectoryPath.LIST_BALL[0]->position();
    EXPECT_LT((first - player->m_tranAttackPoint->position()).length(), 0.5f);
    EXPECT_TRUE(log->launched.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, DeviceSteer,
                         ::testing::Values(SteerCase{"up", Key::Up, 1, 0}, SteerCase{"w", Key::W, 1, 0},
                                           SteerCase{"down", Key::Down, -1, 0}, SteerCase{"s", Key::S, -1, 0},
                                           SteerCase{"right", Key::Right, 0, 1}, SteerCase{"d", Key::D, 0, 1},
                                           SteerCase{"left", Key::Left, 0, -1},
                                           SteerCase{"a", Key::A, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each hold is long enough to run into the limit. S gets 8 s against the 6 s of Up because it
// starts from the highest angle and has the whole range to cross.
TEST_F(DeviceAiming, TheAimStopsAtItsLimits) {
    HoldFor(Key::Up, 6.0f);
    HoldFor(Key::Right, 4.0f);
    EXPECT_FLOAT_EQ(Device().fAngle, DeviceAim::kMaxAngle);
    EXPECT_FLOAT_EQ(Device().fReach, PlayerInput::_maxDistance);
    HoldFor(Key::S, 8.0f);
    HoldFor(Key::A, 4.0f);
    EXPECT_FLOAT_EQ(Device().fAngle, DeviceAim::kMinAngle);
    EXPECT_FLOAT_EQ(Device().fReach, PlayerInput::kMinDistance);
}

struct ShootCase {
    const char* name;
    Key key;
};

class DeviceShoot : public DeviceAiming, public ::testing::WithParamInterface<ShootCase> {};

TEST_P(DeviceShoot, SpaceOrEnterShootsWithTheStrengthTheAimImplies) {
    HoldFor(Key::Up, 0.4f);
    HoldFor(Key::Right, 0.6f);
    // Taken before the key goes down. Nothing steers after this point, so the launch has to match
    // the aim as it was left.
    const Vec2 expected = ExpectedVelocity();
    Down(GetParam().key);
    Ticks(2);
    EXPECT_TRUE(gameplay->IsShotTouching);
    Up(GetParam().key);
    // The arrow leaves some ticks after the release, not at once, hence the wait of up to 30
    // ticks.
    ASSERT_TRUE(TicksUntil([&] { return !log->launched.empty(); }, 30));
    EXPECT_EQ(log->launched.size(), 1u);
    ExpectLaunchedWith(expected);
    EXPECT_FALSE(gameplay->IsShotTouching);
}

INSTANTIATE_TEST_SUITE_P(Keys, DeviceShoot,
                         ::testing::Values(ShootCase{"space", Key::Space}, ShootCase{"enter", Key::Return}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceAiming, AltEnterIsFullScreenNotAShot) {
    input->injectKey({Key::Return, true});
    Ticks(2);
    // The release carries Alt as well, so neither half of the key stroke looks like a plain Enter.
    // The 0.3 s that follow give a shot time to leave if one had been started.
    input->injectKey({Key::Return, true, true});
    Seconds(0.3f);
    EXPECT_TRUE(log->launched.empty());
    EXPECT_FALSE(gameplay->IsShotTouching);
}

TEST_F(DeviceAiming, HoldingTheShotOverASecondChargesADoubleShot) {
    Down(Key::Space);
    // 1.2 s is clearly past the one-second mark, so a tick more or less can't change the outcome.
    Seconds(1.2f);
    Up(Key::Space);
    Seconds(0.3f);
    EXPECT_EQ(log->launched.size(), 2u);
}

TEST_F(DeviceAiming, StickAimsAndTheRightTriggerShoots) {
    Pad(PadEvent::Type::Connected);
    Axis(PadAxis::LeftY, -1.0f);  // stick up
    Axis(PadAxis::LeftX, 1.0f);
    Seconds(0.3f);
    // An axis keeps its last value until another event arrives. Both go back to zero before the
    // expected shot is worked out, or the aim would move on after it.
    Axis(PadAxis::LeftY, 0.0f);
    Axis(PadAxis::LeftX, 0.0f);
    Ticks(1);
    EXPECT_GT(Device().fAngle, DeviceAim::kStartAngle);
    EXPECT_GT(Device().fReach, DeviceAim::kStartReach);
    const Vec2 expected = ExpectedVelocity();
    Axis(PadAxis::RightTrigger, 0.4f);  // not far enough to press
    Ticks(2);
    EXPECT_FALSE(Device().bHolding);
    Axis(PadAxis::RightTrigger, 1.0f);
    Ticks(2);
    EXPECT_TRUE(Device().bHolding);
    Axis(PadAxis::RightTrigger, 0.0f);
    ASSERT_TRUE(TicksUntil([&] { return !log->launched.empty(); }, 30));
    ExpectLaunchedWith(expected);
}

TEST_F(DeviceAiming, APadPulledOutMidShotFiresNothing) {
    Pad(PadEvent::Type::Connected);
    Axis(PadAxis::RightTrigger, 1.0f);
    Ticks(2);
    ASSERT_TRUE(Device().bHolding);
    // No trigger release comes before the pad goes, so the game has to drop the hold by itself and
    // must not take the loss of the pad for a release, which would shoot.
    Pad(PadEvent::Type::Disconnected);
    Seconds(0.5f);
    EXPECT_TRUE(log->launched.empty());
    EXPECT_FALSE(gameplay->IsShotTouching);
    EXPECT_FALSE(Aim().isTouching);
    // Plugged in again, it shoots as before.
    Pad(PadEvent::Type::Connected);
    Axis(PadAxis::RightTrigger, 1.0f);
    Ticks(2);
    Axis(PadAxis::RightTrigger, 0.0f);
    Seconds(0.3f);
    EXPECT_EQ(log->launched.size(), 1u);
}

TEST_F(DeviceAiming, TheMouseTakesTheAimBack) {
    Down(Key::Space);
    Ticks(2);
    ASSERT_TRUE(Device().bHolding);
    // The pointer goes down while Space is still held. That ends the hold, so the later key-up has
    // nothing to release, and a pointer let go where it was pressed has no drag to shoot with.
    input->inject({nock::PointerEvent::Type::Down, {100, 100}});
    Ticks(1);
    EXPECT_FALSE(Device().bEngaged);
    EXPECT_FALSE(Device().bHolding);
    Up(Key::Space);
    input->inject({nock::PointerEvent::Type::Up, {100, 100}});
    Seconds(0.3f);
    EXPECT_TRUE(log->launched.empty());
}

TEST_F(DeviceAiming, TheGhostIsTheFlightOfTheShotTheArcherTook) {
    const GhostShot& ghost = Aim().m_DrawTrajectoryPath.m_Ghost;
    EXPECT_TRUE(ghost.Path().empty());
    HoldFor(Key::Up, 0.3f);
    // Bow position and velocity are read before the shot, since the path is checked against the
    // aim at the moment of release.
    const Vec2 origin = player->m_tranAttackPoint->position();
    const Vec2 velocity = ExpectedVelocity();
    HoldFor(Key::Space, 2 * kTick);
    // Stops the test on a short path: the loop below would pass without checking anything, and
    // back() needs at least one dot.
    ASSERT_GT(ghost.Path().size(), 10u);
    // Each dot lies on the ballistic flight of the launch.
    for (std::size_t i = 0; i < ghost.Path().size(); ++i) {
        // Dots are kSpacing apart in time and start a tenth of a step in: dot 0 lies at 0.1 steps,
        // dot 5 at 5.1 steps.
        const float t = (static_cast<float>(i) + 0.1f) * GhostShot::kSpacing;
        const Vec2 expected = origin + velocity * t + Vec2{0.0f, -0.5f * 29.4f * t * t};
        EXPECT_NEAR(ghost.Path()[i].x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(ghost.Path()[i].y, expected.y, 1e-3f) << i;
    }
    // The path ends at the field's edge.
    const Vec2 last = ghost.Path().back();
    EXPECT_TRUE(std::abs(last.x) <= GhostShot::kFieldX && last.y >= GhostShot::kFieldBottom);
    EXPECT_TRUE(ghost.Showing());
    // A release the archer refuses (within its 0.3 s) leaves the ghost of the shot it took.
    const std::vector<Vec2> kept = ghost.Path();
    // The aim is turned first, so a refused shot that still replaced the ghost would leave a
    // different path and be noticed.
    HoldFor(Key::Down, 0.1f);
    HoldFor(Key::Space, kTick);
    EXPECT_EQ(ghost.Path(), kept);
}

TEST_F(DeviceAiming, TheGhostHidesWhenSwitchedOff) {
    HoldFor(Key::Space, 2 * kTick);
    Seconds(0.4f);
    HoldFor(Key::Up, 0.1f);
    EXPECT_TRUE(Aim().m_DrawTrajectoryPath.m_Ghost.Showing());
    // Reads the stored settings, changes one and writes them all back, so the others keep their
    // values. The running game picks the change up at the next steering, without a new scene.
    PlaySettings settings = PlaySettings::Read(engine.prefs());
    settings.ghostShot = false;
    settings.Write(engine.prefs());
    HoldFor(Key::Up, 0.1f);
    EXPECT_FALSE(Aim().m_DrawTrajectoryPath.m_Ghost.Showing());
}

// counted is drag * percent / 100: a drag of 3 at 50 percent counts as 1.5.
struct SensitivityCase {
    const char* name;
    int percent;
    float drag;
    float counted;
};

class DragSensitivity : public DeviceAiming, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(DragSensitivity, ScalesTheLengthOfTheDragThatCounts) {
    PlaySettings settings;
    settings.dragSensitivity = GetParam().percent;
    settings.Write(engine.prefs());
    // No camera: the pointer's world point is its screen point.
    gameplay->IsShotTouching = true;
    const Vec2 start{40, 10};
    input->inject({nock::PointerEvent::Type::Down, start});
    Ticks(1);
    // The drag runs along x only, so its length is simply the case's drag value.
    input->inject({nock::PointerEvent::Type::Move, start + Vec2{GetParam().drag, 0}});
    Ticks(1);
    EXPECT_NEAR(Aim().fDistance, GetParam().counted, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Percent, DragSensitivity,
                         ::testing::Values(SensitivityCase{"standard", 100, 3.0f, 3.0f},
                                           SensitivityCase{"half", 50, 3.0f, 1.5f},
                                           SensitivityCase{"double", 200, 3.0f, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fighter_test
