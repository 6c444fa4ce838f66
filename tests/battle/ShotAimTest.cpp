// Aiming: the drag's strength and direction, the preview dots and their agreement with the real
// flight, which presses count, and the grace after popups. Pointer events go in through the
// engine's input, in screen pixels, through a battle camera (16:9, half-height 6.75).
#include <cmath>
#include <memory>

#include "ShotScene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/battle/Character.h"
#include "game/battle/PlayerInput.h"
#include "game/battle/TrajectoryPath.h"
#include "game/ui/TheUiManager.h"

namespace shot_test {
namespace {

using nock::PointerEvent;

// Drives the aiming record the way the battle controller does, with its own touch flag.
class AimHost : public nock::Component {
  public:
    PlayerInput input;
    bool touching = false;

    // Binds the flag itself rather than a copy of its value: nothing in this host lowers it, yet
    // the tests expect it down after a shot, so the aiming record has to reach it.
    void awake() override { input.Bind(*this, touching); }
    void onEnable() override { input.OnEnable(); }
    void start() override { input.Init(); }
    void update() override { input.Update(); }
    void onDisable() override { input.OnDisable(); }
};

// The player's archer, standing still at its post, for the tests that only aim.
class StillArcher : public Character {
  public:
    // The empty overrides keep the real archer's walk and input handling out of the aiming tests.
    // Since start does nothing here, AddArcher has to fill in the data, transforms and health
    // itself.
    void start() override {}
    void update() override {}
    void onEnable() override {}
    void onDisable() override {}
};

// Shared scene for the aiming tests. A test adds the archer, then the host, and then plays a
// gesture with Press, Drag and Release. Each of these injects one event and steps one frame, so
// results can be read straight after the call.
class ShotAim : public ShotScene {
  protected:
    static constexpr Vec2 kAttackOffset{0.45f, 1.3f};

    void SetUp() override {
        ShotScene::SetUp();
        input = &engine.setService<nock::Input>(std::make_unique<nock::Input>(engine));
        // Only injected events may reach the tests; real mouse or window events would make them
        // depend on the machine.
        input->setReadSdlEvents(false);
        GameObject* cam = engine.createObject("Main Camera");
        camera = cam->addComponent<nock::Camera>();
        // At 16:9 a half-height of 6.75 gives a half-width of 12, so the view is 24 world units
        // wide. kPixel relies on this width.
        camera->setOrthographicSize(6.75f);
        camera->setMain(true);
        TheEventManager::OnPlayerShot.add(this, &ShotAim::CountShot);
    }

    // Call it after SetUp has made the camera, and after AddArcher when the test needs an archer,
    // because the step inside already runs the record's start and first update.
    void AddHost() {
        host = engine.createObject("aim")->addComponent<AimHost>();
        engine.step();  // the host starts: dots made, camera taken
    }

    // An archer at its post with the attack point above and in front of its feet.
    template <class T = StillArcher>
    T* AddArcher() {
        GameObject* root = engine.createObject("archer");
        root->transform().setPosition(GameMath::MAIN_CHARACTER_POS);
        GameObject* point = engine.createObject("attack_point", &root->transform());
        // The offset is local to the archer's root, so the attack point moves along when the real
        // archer walks to its post.
        point->transform().setLocalPosition(kAttackOffset);
        T* archer = root->addComponent<T>();
        archer->DATA = catalog->GetCharacterData(KIND::character);
        archer->m_tran = &root->transform();
        archer->m_tranAttackPoint = &point->transform();
        archer->SetORIGINAL_HP(100);
        return archer;
    }

    Vec2 Pixel(Vec2 world) const { return camera->worldToScreenPoint(world); }
    // The press as the controller's touch area takes it: the flag goes up in the same frame.
    void Press(Vec2 world) {
        // The flag must be up before the step that delivers the Down event. Raised a frame later,
        // the press would look like one the field did not take.
        host->touching = true;
        input->inject({PointerEvent::Type::Down, Pixel(world)});
        engine.step();
    }
    void Drag(Vec2 world) {
        input->inject({PointerEvent::Type::Move, Pixel(world)});
        engine.step();
    }
    void Release(Vec2 world) {
        input->inject({PointerEvent::Type::Up, Pixel(world)});
        engine.step();
    }

    // Returns copies of the positions, so a test can keep one frame's dots and compare them after
    // later frames have moved or parked the balls.
    std::vector<Vec2> Dots() const {
        std::vector<Vec2> out;
        for (const auto& ball : host->input.m_DrawTrajectoryPath.LIST_BALL) out.push_back(ball->position());
        return out;
    }
    static bool AllParked(const std::vector<Vec2>& dots) {
        for (Vec2 d : dots)
            if (d != Vec2{1000.0f, 1000.0f}) return false;
        // An empty list counts as not parked; otherwise a host that made no dots at all would pass
        // the check.
        return !dots.empty();
    }

    void CountShot() { ++shots; }

    // Plain pointers to objects the engine holds; the fixture deletes none of them.
    nock::Input* input = nullptr;
    nock::Camera* camera = nullptr;
    AimHost* host = nullptr;
    int shots = 0;
};

// Screen pixels carry rounding: a world point read back through the camera is this close.
constexpr float kPixel = 24.0f / 1280.0f;

// One drag and what it should give: strength is 5 + 4.4 * distance, with the distance first
// clamped to 0.2 to 7. A drag of 3 gives 5 + 13.2 = 18.2, and one of 10 counts as 7 and gives
// 35.8.
struct DragCase {
    float length;
    float strength;
    float distanceAfter;
};

class ShotStrength : public ShotAim, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ShotStrength, GrowsWithTheDragLengthWithinItsClamp) {
    const DragCase c = GetParam();
    AddArcher();
    AddHost();
    const Vec2 down{-2.0f, 0.0f};
    Press(down);
    Drag(down + Vec2{c.length, 0.0f});
    // The preview of the drag has already written the clamped length back.
    EXPECT_NEAR(host->input.fDistance, c.distanceAfter, kPixel);
    // The distance may be off by one pixel and each unit of it adds 4.4 to the strength, so the
    // tolerance is scaled by the same factor, to about 0.083.
    EXPECT_NEAR(host->input.GetShottingForece(), c.strength, 4.4f * kPixel + 1e-4f);
    // Reading the strength clamps and writes fDistance too, so this checks that a second clamp
    // leaves the value alone.
    EXPECT_NEAR(host->input.fDistance, c.distanceAfter, kPixel);
}

INSTANTIATE_TEST_SUITE_P(Drags, ShotStrength,
                         ::testing::Values(DragCase{0.0f, 5.88f, 0.2f}, DragCase{0.1f, 5.88f, 0.2f},
                                           DragCase{3.0f, 18.2f, 3.0f}, DragCase{7.0f, 35.8f, 7.0f},
                                           DragCase{10.0f, 35.8f, 7.0f}));

// Sets the distance directly on a record that is neither bound nor started. Without pixel rounding
// the edges can be checked tightly: 7.01 must come back as exactly 7, and 0.2 must stay as it is.
TEST_F(ShotAim, StrengthFormulaAtTheClampEdges) {
    PlayerInput record;
    struct Case {
        float distance;
        float strength;
        float after;
    };
    for (const Case c : {Case{0.0f, 5.88f, 0.2f}, Case{0.2f, 5.88f, 0.2f}, Case{7.0f, 35.8f, 7.0f},
                         Case{7.01f, 35.8f, 7.0f}, Case{1.0f, 9.4f, 1.0f}}) {
        record.fDistance = c.distance;
        EXPECT_NEAR(record.GetShottingForece(), c.strength, 1e-4f) << c.distance;
        EXPECT_FLOAT_EQ(record.fDistance, c.after) << c.distance;
    }
}

// The expected points follow from + direction * speed * t, less half of 29.4 * t * t in height.
// For the first case the height is 2 + 0.5 * 10 * 0.5 - 3.675 = 0.825. The dots and the real arrow
// are later held to this same gravity.
TEST(ShotTrajectory, BallisticPointOfTheAngleSpeedAndTime) {
    struct Case {
        Vec2 from;
        float angle, speed, t;
        Vec2 at;
    };
    TrajectoryPath path;
    for (const Case c : {Case{{1.0f, 2.0f}, 30.0f, 10.0f, 0.5f, {5.330127f, 0.825f}},
                         Case{{0.0f, 0.0f}, 0.0f, 35.8f, 0.1f, {3.58f, -0.147f}},
                         Case{{-6.0f, -3.0f}, -45.0f, 5.88f, 0.0f, {-6.0f, -3.0f}},
                         Case{{0.0f, 0.0f}, 90.0f, 29.4f, 1.0f, {0.0f, 14.7f}}}) {
        const Vec2 p = path.GetTrajectoryPos(c.from, c.angle, c.speed, c.t);
        EXPECT_NEAR(p.x, c.at.x, 1e-4f) << c.angle;
        EXPECT_NEAR(p.y, c.at.y, 1e-4f) << c.angle;
        // The point is also left in the _POS member, which must match the returned value.
        EXPECT_EQ(path._POS, p);
    }
}

// The angle runs from the archer to the finger, not from where the press began. With the press at
// (3, 0) and the finger at (4, 4), measuring from the press would give about 76 degrees instead of
// 45. Below the archer it goes negative, so -4.29 and not 355.71.
TEST_F(ShotAim, AngleFollowsTheFingerAndGoesNegativeBelowTheArcher) {
    StillArcher* archer = AddArcher();
    AddHost();
    const Vec2 at = archer->CURRENT_POS();
    struct Case {
        Vec2 finger;
        float angle;
    };
    Press(at + Vec2{3.0f, 0.0f});
    for (const Case c : {Case{{4.0f, 0.0f}, 0.0f}, Case{{4.0f, 4.0f}, 45.0f}, Case{{4.0f, -4.0f}, -45.0f},
                         Case{{4.0f, -0.3f}, -4.29f}, Case{{0.5f, 5.0f}, 84.29f}}) {
        Drag(at + c.finger);
        // One pixel of rounding at a distance of four units turns the angle by about 0.27 degrees,
        // hence the half-degree tolerance.
        EXPECT_NEAR(host->input.fCurrentAngleOfShotting, c.angle, 0.5f) << c.finger.x << ", " << c.finger.y;
        const Vec2 d = host->input.GetShottingDirection();
        EXPECT_NEAR(d.length(), 1.0f, 1e-4f);
        EXPECT_NEAR(std::atan2(d.y, d.x) * 57.29578f, c.angle, 0.5f);
    }
}

TEST_F(ShotAim, DotsShowTheStartOfTheFlightFromTheAttackPoint) {
    StillArcher* archer = AddArcher();
    AddHost();
    ASSERT_EQ(host->input.m_DrawTrajectoryPath.LIST_BALL.size(), 5u);
    EXPECT_TRUE(AllParked(Dots()));
    const Vec2 at = archer->CURRENT_POS();
    Press(at + Vec2{2.0f, 1.0f});
    Drag(at + Vec2{5.0f, 3.0f});
    const PlayerInput& in = host->input;
    // Uses the distance after the preview has clamped it. This drag covers (3, 2), about 3.6
    // units, so the strength is about 20.9.
    const float f = 5.0f + 4.4f * in.fDistance;
    TrajectoryPath path;
    const Vec2 origin = archer->m_tranAttackPoint->position();
    const std::vector<Vec2> dots = Dots();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // The dots sit at 0.002, 0.022, 0.042, 0.062 and 0.082 seconds of flight, so they show
        // only its very start, and the first lies almost on the attack point.
        const float t = (static_cast<float>(i) + 0.1f) * 0.02f;
        const Vec2 expected = path.GetTrajectoryPos(origin, in.fCurrentAngleOfShotting, f, t);
        EXPECT_NEAR(dots[i].x, expected.x, 1e-4f) << "dot " << i;
        EXPECT_NEAR(dots[i].y, expected.y, 1e-4f) << "dot " << i;
    }
    Release(at + Vec2{5.0f, 3.0f});
    EXPECT_TRUE(AllParked(Dots()));
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(host->touching);
    EXPECT_FALSE(host->input.isTouching);
}

// With the finger left of the archer, preview and shot part ways: the dots and the stored angle
// keep their last values from the right side, while the distance and the direction go on following
// the finger.
TEST_F(ShotAim, LeftOfTheArcherTheDotsFreezeButTheReleaseStillShoots) {
    StillArcher* archer = AddArcher();
    AddHost();
    const Vec2 at = archer->CURRENT_POS();
    Press(at + Vec2{1.0f, 0.0f});
    Drag(at + Vec2{3.0f, 2.0f});
    const std::vector<Vec2> before = Dots();
    const float angle = host->input.fCurrentAngleOfShotting;
    Drag(at + Vec2{-1.0f, 2.0f});
    // Compared exactly, because frozen dots are not recomputed and so pick up no rounding.
    EXPECT_EQ(Dots(), before);
    EXPECT_FLOAT_EQ(host->input.fCurrentAngleOfShotting, angle);
    // The strength still follows the drag, and the direction points backwards.
    EXPECT_NEAR(host->input.fDistance, Vec2::distance({1.0f, 0.0f}, {-1.0f, 2.0f}), kPixel);
    EXPECT_LT(host->input.GetShottingDirection().x, 0.0f);
    Release(at + Vec2{-1.0f, 2.0f});
    EXPECT_EQ(shots, 1);
}

TEST_F(ShotAim, PressesTheFieldDidNotTakeAreIgnored) {
    StillArcher* archer = AddArcher();
    AddHost();
    const Vec2 at = archer->CURRENT_POS();
    // A press that began on a button: the flag never went up.
    input->inject({PointerEvent::Type::Down, Pixel(at + Vec2{2.0f, 0.0f})});
    engine.step();
    // The drag and the release below must not start an aim late: without an accepted press,
    // neither shows dots nor shoots.
    Drag(at + Vec2{5.0f, 1.0f});
    EXPECT_FALSE(host->input.isTouching);
    EXPECT_TRUE(AllParked(Dots()));
    Release(at + Vec2{5.0f, 1.0f});
    EXPECT_EQ(shots, 0);
}

TEST_F(ShotAim, NothingWhileTheArcherIsDead) {
    StillArcher* archer = AddArcher();
    AddHost();
    // The health drops only after the host has started, so the record has to look at the archer
    // when the press comes and not just at start.
    archer->SetCURRENT_HP(0);
    const Vec2 at = archer->CURRENT_POS();
    Press(at + Vec2{2.0f, 0.0f});
    Drag(at + Vec2{5.0f, 1.0f});
    Release(at + Vec2{5.0f, 1.0f});
    EXPECT_FALSE(host->input.isTouching);
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(host->touching);  // not the aiming's to lower: it fired nothing
}

TEST_F(ShotAim, HoldTimeCountsFromEachPressAndRestartsAfterTheShot) {
    StillArcher* archer = AddArcher();
    AddHost();
    const Vec2 at = archer->CURRENT_POS();
    Press(at + Vec2{2.0f, 0.0f});
    for (int i = 0; i < 30; ++i) Drag(at + Vec2{4.0f, 1.0f});
    // The frame of the press counts as zero and each held frame adds one tick, so thirty drags
    // make thirty ticks.
    EXPECT_NEAR(host->input.fTouchingTime, 30 * kTick, 1e-4f);
    Release(at + Vec2{4.0f, 1.0f});
    EXPECT_FLOAT_EQ(host->input.fTouchingTime, 0.0f);
    Press(at + Vec2{2.0f, 0.0f});
    EXPECT_FLOAT_EQ(host->input.fTouchingTime, 0.0f);
    Drag(at + Vec2{4.0f, 1.0f});
    // One tick and not thirty-one: the second hold does not carry on from the first.
    EXPECT_NEAR(host->input.fTouchingTime, kTick, 1e-5f);
}

// Adds a popup manager with one closed popup for every value from 0 up to tutorial, which the loop
// takes to be the last. The popups, their total and the archer are in place before the host's
// first step.
class ShotAimPopups : public ShotAim {
  protected:
    void SetUp() override {
        ShotAim::SetUp();
        GameObject* canvas = engine.createObject("popups");
        ui = canvas->addComponent<TheUiManager>();
        for (int i = 0; i <= static_cast<int>(TheUiManager::POP_UP::tutorial); ++i) {
            GameObject* popup = engine.createObject("popup_" + std::to_string(i), &canvas->transform());
            popup->setActive(false);
            ui->LIST_POP_UP.push_back({static_cast<TheUiManager::POP_UP>(i), popup});
        }
        ui->iTotalPopup = static_cast<int>(ui->LIST_POP_UP.size());
        AddArcher();
        AddHost();
    }
    // Seconds until input is allowed again, stepping from now; -1 when not within `max` ticks.
    float SecondsUntilAllowed(int max = 120) {
        for (int i = 0; i <= max; ++i) {
            if (host->input.bAllowDraw) return static_cast<float>(i) * kTick;
            engine.step();
        }
        return -1.0f;
    }
    TheUiManager* ui = nullptr;
};

TEST_F(ShotAimPopups, InputReturnsAFifthOfASecondAfterThePopupCloses) {
    ui->ShowPopup(TheUiManager::POP_UP::pause);
    // Checked without a step in between: the block has to take hold within ShowPopup itself, not a
    // frame later.
    EXPECT_FALSE(host->input.bAllowDraw);
    // Half a second, longer than the grace, to show that the wait does not run while the popup is
    // still open.
    Ticks(30);
    EXPECT_FALSE(host->input.bAllowDraw);
    ui->HidePopup(TheUiManager::POP_UP::pause);
    EXPECT_NEAR(SecondsUntilAllowed(), 0.2f, kTick);
}

TEST_F(ShotAimPopups, OpenedAndClosedTwiceInAMomentCountsFromTheLastClose) {
    ui->ShowPopup(TheUiManager::POP_UP::pause);
    engine.step();
    ui->HidePopup(TheUiManager::POP_UP::pause);
    Ticks(6);  // 0.1 s
    ui->ShowPopup(TheUiManager::POP_UP::note);
    Ticks(3);
    ui->HidePopup(TheUiManager::POP_UP::note);
    // By the second close 9 ticks, or 0.15 s, have passed since the first. If the first close's
    // wait were still running, input would return after about 0.05 s, which is outside the
    // one-tick tolerance.
    EXPECT_NEAR(SecondsUntilAllowed(), 0.2f, kTick);
}

TEST_F(ShotAimPopups, ClosingOneOfTwoPopupsKeepsInputBlocked) {
    ui->ShowPopup(TheUiManager::POP_UP::pause);
    ui->ShowPopup(TheUiManager::POP_UP::note);
    ui->HidePopup(TheUiManager::POP_UP::note);
    // A full second is five times the grace, so the popup that is still open must be what holds
    // input back.
    EXPECT_LT(SecondsUntilAllowed(60), 0.0f);
    ui->HidePopup(TheUiManager::POP_UP::pause);
    EXPECT_NEAR(SecondsUntilAllowed(), 0.2f, kTick);
}

// The archer is alive and Press raises the touch flag, so the open popup is the only thing left to
// stop the aim and the shot.
TEST_F(ShotAimPopups, NoAimingWhileBlocked) {
    const Vec2 at = GameMath::MAIN_CHARACTER_POS;
    ui->ShowPopup(TheUiManager::POP_UP::pause);
    Press(at + Vec2{2.0f, 0.0f});
    Drag(at + Vec2{5.0f, 1.0f});
    EXPECT_FALSE(host->input.isTouching);
    EXPECT_TRUE(AllParked(Dots()));
    Release(at + Vec2{5.0f, 1.0f});
    EXPECT_EQ(shots, 0);
}

// The whole road with the real archer: it walks to its post, the drag aims, the release fires
// one arrow with the drag's strength, and the arrow flies where the dots showed.
TEST_F(ShotAim, TheArrowFliesWhereTheDotsShowed) {
    Character* archer = AddArcher<Character>();
    AddHost();
    archer->SetPlayerInput(&host->input, *host);
    // The archer must have finished its walk before its position is read, since every finger point
    // below is relative to it.
    ASSERT_TRUE(TicksUntil([&] { return archer->bIntroMovingCompleted; }, 120));
    engine.step();
    const Vec2 at = archer->CURRENT_POS();
    Press(at + Vec2{1.0f, -0.5f});
    Drag(at + Vec2{6.0f, 2.5f});
    // Dots, strength and direction are taken before the release, because the release parks the
    // dots and ends the aim they belong to.
    const std::vector<Vec2> dots = Dots();
    const float strength = 5.0f + 4.4f * host->input.fDistance;
    const Vec2 direction = host->input.GetShottingDirection();
    Release(at + Vec2{6.0f, 2.5f});
    ASSERT_EQ(shots, 1);

    Arrow* arrow = nullptr;
    // The arrow need not leave in the frame of the release, so this waits up to 20 ticks until the
    // archer holds an arrow that is active.
    ASSERT_TRUE(TicksUntil(
        [&] {
            arrow = archer->_myArrow.get();
            return arrow && arrow->gameObject().activeSelf();
        },
        20));
    // Seen after the step of the frame it was launched in: one tick of gravity on the launch
    // velocity, which was the strength along the direction (mass 1).
    EXPECT_NEAR(arrow->_thisRigi->velocity().x, direction.x * strength, 1e-3f);
    EXPECT_NEAR(arrow->_thisRigi->velocity().y, direction.y * strength - 29.4f * kTick, 1e-3f);
    // The arrow has already moved when first seen, so the path starts at the attack point to cover
    // the earliest dots. The eight further ticks reach beyond the last dot, which lies 0.082 s
    // into the flight.
    std::vector<Vec2> path{archer->m_tranAttackPoint->position(), arrow->CURRENT_POS()};
    for (int i = 0; i < 8; ++i) {
        engine.step();
        path.push_back(arrow->CURRENT_POS());
    }
    // Each dot lies on the flown path, within what one physics step runs ahead of the curve.
    auto distanceToPath = [&](Vec2 p) {
        float best = 1e9f;
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            const Vec2 a = path[k], b = path[k + 1];
            const Vec2 ab = b - a;
            // Projects the point onto the segment and clamps to its ends, so the distance is to
            // the flown piece and not to the endless line through it. Neighbouring path points
            // must differ, or this divides by zero; an arrow in flight moves every tick.
            const float t = std::clamp(Vec2::dot(p - a, ab) / Vec2::dot(ab, ab), 0.0f, 1.0f);
            best = std::min(best, Vec2::distance(p, a + ab * t));
        }
        return best;
    };
    for (std::size_t i = 0; i < dots.size(); ++i) EXPECT_LT(distanceToPath(dots[i]), 0.02f) << "dot " << i;
}

}  // namespace
}  // namespace shot_test
