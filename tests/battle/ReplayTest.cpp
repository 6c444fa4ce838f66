// The instant replay: which shots it keeps, how it turns world matrices into poses, and a replay
// played over a small field (exact recorded poses, the battle paused, the live field untouched).
#include <gtest/gtest.h>

#include <cmath>

#include "../ui/UiFixture.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "game/battle/Arrow.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/replay/InstantReplay.h"
#include "game/core/TheEventManager.h"
#include "game/data/CharacterData.h"
#include "game/ui/TheUiManager.h"

namespace {

using Key = ShotRecorder::Key;

// Recorded shots are checked at three levels: which ones the recorder keeps, how poses are rebuilt
// and blended, and a complete replay in a running engine. The recorder tests open a shot with
// Begin, may Mark it, and call Capture once per tick; the shot ends through End or when the arrow
// can no longer be found. Their frames hold one sprite whose x tells the tick, so the start of a
// clip can be recognised. The field tests fire through Shoot and then look at the replay's public
// state, the camera, the time scale and the ghost sprites.
ReplayFramePtr FrameAt(float x) {
    auto f = std::make_shared<ReplayFrame>();
    GhostSprite s;
    s.key = 1;
    s.pose.position = {x, 0.0f};
    f->sprites.push_back(s);
    return f;
}

// A position source that never finds the arrow. The recorder then takes the flight as over and
// starts the tail without a call to End.
std::optional<nock::Vec2> Nowhere(Key) {
    return std::nullopt;
}

// One recorder scenario: how many ticks are captured, whether the shot is marked and ended, and
// what must come out. `clip` says whether a clip is expected, and `frames` gives its length and is
// not checked when there is none.
struct RecorderCase {
    const char* name;
    bool mark;
    bool endEarly;  // the arrow's flight ends after 10 ticks
    int ticks;
    bool clip;
    std::size_t frames;
};

TEST(ShotRecorder, KeepsOnlyFinishedShotsWorthSeeingFromReleaseToTheEndOfTheirTail) {
    // The two headshot rows differ by a single tick, which pins the moment a clip appears: not at
    // 10 + kTailTicks - 1 captures, but at 10 + kTailTicks.
    const RecorderCase cases[] = {
        {"plain miss", false, true, 200, false, 0},
        {"headshot, tail still running", true, true, 10 + ShotRecorder::kTailTicks - 1, false, 0},
        {"headshot, tail run out", true, true, 10 + ShotRecorder::kTailTicks, true,
         10 + ShotRecorder::kTailTicks},
        {"marked flight that never ends is cut at the cap", true, false, 400, true, ShotRecorder::kMaxTicks},
    };
    for (const RecorderCase& c : cases) {
        ShotRecorder rec;
        rec.Begin(7);
        if (c.mark) rec.Mark(7);
        for (int t = 0; t < c.ticks; ++t) {
            // End comes before the capture of tick 10, so ticks 0 to 9 are the ten flight frames
            // and tick 10 is the first of the tail.
            if (t == 10 && c.endEarly) rec.End(7);
            rec.Capture(FrameAt(static_cast<float>(t)), [](Key) {
                return std::optional<nock::Vec2>{nock::Vec2{1, 2}};
            });
        }
        EXPECT_EQ(rec.LastClip().has_value(), c.clip) << c.name;
        if (c.clip && rec.LastClip()) {
            EXPECT_EQ(rec.LastClip()->frames.size(), c.frames) << c.name;
            EXPECT_EQ(rec.LastClip()->focus.size(), c.frames) << c.name;
            // Sprite x equals the tick number, so 0 means the clip begins at the release. For the
            // capped flight this also shows that the cut falls at the end and not at the
            // beginning.
            EXPECT_FLOAT_EQ(rec.LastClip()->frames.front()->sprites[0].pose.position.x, 0.0f) << c.name;
        }
    }
}

TEST(ShotRecorder, ALaterMissDoesNotDropTheKillBeforeItAndMarksStayWithTheirArrow) {
    ShotRecorder rec;
    rec.Begin(1);
    rec.Capture(FrameAt(0), Nowhere);
    rec.Begin(2);  // a second arrow while the first flies
    // The mark arrives after arrow 2 has begun, so it must be matched by key; applied to the
    // newest shot, it would keep the wrong one.
    rec.Mark(1);
    for (int t = 1; t < 100; ++t) rec.Capture(FrameAt(static_cast<float>(t)), Nowhere);
    ASSERT_TRUE(rec.LastClip());
    // The serial goes up with each finished clip. It stays at 1 although arrow 2's shot has run
    // out as well, because that one was never marked.
    EXPECT_EQ(rec.ClipSerial(), 1u);  // only arrow 1's shot
    EXPECT_FLOAT_EQ(rec.LastClip()->frames.front()->sprites[0].pose.position.x, 0.0f);
    rec.Begin(3);
    // These frames sit at x = 50, so a clip wrongly replaced by arrow 3's miss would show 50 and
    // not 0 in the check below.
    for (int t = 0; t < 100; ++t) rec.Capture(FrameAt(50), Nowhere);
    EXPECT_EQ(rec.ClipSerial(), 1u);
    EXPECT_FLOAT_EQ(rec.LastClip()->frames.front()->sprites[0].pose.position.x, 0.0f);
}

TEST(ShotRecorder, TheFocusStaysWhereTheArrowWasLastSeen) {
    ShotRecorder rec;
    rec.Begin(1);
    rec.Mark(1);
    int tick = 0;
    for (; tick < 200; ++tick)
        rec.Capture(FrameAt(0), [&tick](Key) -> std::optional<nock::Vec2> {
            if (tick < 5) return nock::Vec2{static_cast<float>(tick), 0.0f};
            return std::nullopt;  // gone after five ticks: the tail starts by itself
        });
    ASSERT_TRUE(rec.LastClip());
    const auto& focus = rec.LastClip()->focus;
    // Ticks 0 to 4 find the arrow, giving five flight frames, and the tail follows. Index 4 is
    // thus the last real sighting, at x = 4, and the tail repeats it to the end.
    ASSERT_EQ(focus.size(), 5u + ShotRecorder::kTailTicks);
    EXPECT_FLOAT_EQ(focus[4].x, 4.0f);
    EXPECT_FLOAT_EQ(focus.back().x, 4.0f);
}

TEST(ReplayFrame, PosesRebuildTheWorldMatrixIncludingMirroredOnes) {
    struct Case {
        nock::Vec2 parentScale;
        float parentRot, childRot;
        nock::Vec2 childScale;
    };
    // Child scales are uniform because a rotated child under uneven scaling would be sheared, and
    // a position, rotation and scale cannot express shear. A mirrored parent is fine, since a
    // negative scale on one axis can carry the flip.
    const Case cases[] = {{{1, 1}, 0, 0, {1, 1}},
                          {{1, 1}, 30, 45, {2, 2}},
                          {{-1, 1}, 0, 30, {1, 1}},  // an enemy facing left
                          {{-1, 1}, 20, -70, {0.5f, 0.5f}},
                          {{1, -1}, 10, 100, {1, 1}}};
    for (const Case& c : cases) {
        const nock::Affine2 world = nock::Affine2::trs({1, 2}, c.parentRot, c.parentScale) *
                                    nock::Affine2::trs({0.5f, -0.25f}, c.childRot, c.childScale);
        const GhostPose pose = PoseOf(world);
        const nock::Affine2 back = nock::Affine2::trs(pose.position, pose.rotation, pose.scale);
        // The matrices are compared by where they send points, not by their angles and scales: a
        // mirrored matrix has more than one valid split, as flipping x equals flipping y plus a
        // half turn.
        for (nock::Vec2 p : {nock::Vec2{1, 0}, nock::Vec2{0, 1}, nock::Vec2{-2, 3}}) {
            EXPECT_NEAR(back.apply(p).x, world.apply(p).x, 1e-4f);
            EXPECT_NEAR(back.apply(p).y, world.apply(p).y, 1e-4f);
        }
    }
}

TEST(ReplayFrame, BlendingGlidesOnlyThePicturesFoundInBothFrames) {
    ReplayFrame a, b;
    GhostSprite s;
    s.key = 1;
    s.pose = {{0, 0}, 350.0f, {1, 1}};
    a.sprites.push_back(s);
    s.pose = {{2, 4}, 10.0f, {1, 1}};
    b.sprites.push_back(s);
    GhostSprite other = s;
    // Key 2 exists only in the first frame and key 3 only in the second. Both sit at index 1, so
    // matching by index would wrongly blend (9, 9) with (-9, -9) to the origin.
    other.key = 2;
    other.pose.position = {9, 9};
    a.sprites.push_back(other);
    other.key = 3;
    other.pose.position = {-9, -9};
    b.sprites.push_back(other);
    const ReplayFrame mid = BlendFrames(a, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.sprites[0].pose.position.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.sprites[0].pose.position.y, 2.0f);
    // From 350 to 10 degrees the short way is 20 degrees, so the middle is 360, which fmod folds
    // to 0. A plain average would give 180.
    EXPECT_NEAR(std::fmod(mid.sprites[0].pose.rotation + 360.0f, 360.0f), 0.0f,
                1e-3f);                                     // the short way round
    EXPECT_FLOAT_EQ(mid.sprites[1].pose.position.x, 9.0f);  // a different picture stays as it was
}

// ---------------------------------------------------------------- a replay over a small field

struct ReplayField : ::testing::Test {
    nock::Engine engine{nock::EngineConfig{1, false, ""}};
    CharacterData playerData, enemyData;
    nock::Camera* camera = nullptr;
    CharacterBase* player = nullptr;
    CharacterBase* enemy = nullptr;
    Arrow* arrow = nullptr;
    nock::SpriteRenderer* mover = nullptr;
    InstantReplay* replay = nullptr;
    nock::Button* button = nullptr;
    nock::GameObject* cover = nullptr;
    TheUiManager* ui = nullptr;
    nock::Input* input = nullptr;

    void SetUp() override {
        // The events are static and outlive a test, so listeners are cleared before the field is
        // built and again in TearDown.
        TheEventManager::ClearAll();
        engine.setService(std::make_unique<nock::RenderSystem>(engine, nock::ScreenSize{640, 360}));
        input = engine.service<nock::Input>();
        // An input service the engine already has is kept; one is added only when there is none.
        if (!input) input = &engine.setService(std::make_unique<nock::Input>(engine));
        ui = spine_test::MakePopupCanvas(engine);
        camera = engine.createObject("Main Camera")->addComponent<nock::Camera>();
        camera->setOrthographicSize(6.75f);
        camera->setMain(true);
        playerData.eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::character;
        enemyData.eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::enemy_archer;
        player = Fighter(playerData);
        enemy = Fighter(enemyData);
        auto art = std::make_shared<nock::VectorArt>();
        nock::GameObject* arrowObj = engine.createObject("arrow");
        arrowObj->addComponent<nock::SpriteRenderer>(art, 5);
        arrow = arrowObj->addComponent<Arrow>();
        // The mover draws at order 1 and the arrow at 5, and the replay test uses the 1 to pick
        // out the mover's ghost.
        mover = engine.createObject("mover")->addComponent<nock::SpriteRenderer>(art, 1);
        nock::GameObject* ctl = engine.createObject("replay");
        button = engine.createObject("buReplay")->addComponent<nock::Button>();
        cover = engine.createObject("cover");
        replay = ctl->addComponent<InstantReplay>();
        replay->buReplay = button;
        replay->objPlaying = cover->ref();
        // The button and the cover are assigned before this first step, so the replay component
        // has them by the time it first runs.
        engine.step();
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    CharacterBase* Fighter(const CharacterData& data) {
        auto* f = engine.createObject("fighter")->addComponent<CharacterBase>();
        // The fighter keeps a pointer, not a copy, so the data must last as long as it is in use;
        // the fixture's members do so for the whole test body.
        f->DATA = &data;
        f->SetORIGINAL_HP(10);
        return f;
    }

    // The player's shot: 20 ticks of flight along x while `mover` climbs, then `hit`, the end of
    // the flight and its tail.
    void Shoot(const std::function<void()>& hit) {
        arrow->Init(player);
        for (int t = 0; t < 20; ++t) {
            // The arrow goes from x = -5 to 4.5 in steps of 0.5, and the mover climbs from 0 to
            // 1.9, so a recorded pose at the release differs clearly from the live one afterwards.
            arrow->transform().setPosition({static_cast<float>(t) * 0.5f - 5.0f, 1.0f});
            mover->transform().setPosition({0.0f, static_cast<float>(t) * 0.1f});
            engine.step();
        }
        // The hit is posted while the arrow is still in flight, since it is what makes this shot
        // worth keeping. Destroy then ends the flight but not the object, as later calls fire the
        // same arrow again.
        if (hit) hit();
        arrow->Destroy();
        // The second that follows lets the tail run out; until then the shot yields no clip.
        spine_test::StepSeconds(engine, 1.0f);
    }

    std::vector<nock::SpriteRenderer*> Ghosts() {
        std::vector<nock::SpriteRenderer*> out;
        // Ghosts are found by the name of their root, and inactive ones are left out, so an empty
        // list means no ghost is on show.
        for (nock::GameObject* root : engine.roots())
            if (root->name() == "ReplayGhosts")
                for (auto* r : root->getComponentsInChildren<nock::SpriteRenderer>(false)) out.push_back(r);
        return out;
    }
};

TEST_F(ReplayField, AMissOffersNoReplay) {
    Shoot(nullptr);
    EXPECT_FALSE(replay->CanPlay());
    EXPECT_FALSE(button->gameObject().activeSelf());
}

TEST_F(ReplayField, AKillAHeadshotAndAClashEachOfferTheShot) {
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"kill",
         [this] {
             // Health is put to 0 before the post, so listeners see a body hit on a fighter that
             // has already fallen, which counts as a kill.
             enemy->SetCURRENT_HP(0);
             TheEventManager::PostEnemy_OnWeaponHitBody(enemy, arrow);
         }},
        {"headshot", [this] { TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, arrow); }},
        {"clash", [this] { TheEventManager::OnArrowClash.post(arrow); }},
    };
    for (const auto& [name, hit] : moments) {
        enemy = Fighter(enemyData);  // a fresh one: the last one may have fallen and gone
        Shoot(hit);
        EXPECT_TRUE(replay->CanPlay()) << name;
        EXPECT_TRUE(button->gameObject().activeSelf()) << name;
        // The next shot is the last one: nothing is offered until it is worth a replay too.
        Shoot(nullptr);
        EXPECT_FALSE(replay->CanPlay()) << name;
    }
}

TEST_F(ReplayField, TheReplayShowsTheRecordedPosesWithTheBattlePausedAndLeavesTheFieldAsItWas) {
    Shoot([this] { TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, arrow); });
    // The live state is noted after the shot and before the replay, to be compared once the replay
    // has ended.
    const nock::Vec2 moverNow = mover->transform().position();
    const nock::Vec2 cameraNow = camera->transform().position();
    const std::uint32_t maskNow = camera->cullingMask();

    input->injectKey({nock::Key::R, false});
    engine.step();
    ASSERT_TRUE(replay->IsPlaying());
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_FALSE(button->gameObject().activeSelf());
    // The camera is narrowed to the single bit of the ghost layer, which hides the live field
    // without touching its objects.
    EXPECT_EQ(camera->cullingMask(), 1u << InstantReplay::kGhostLayer);
    engine.step();  // the first frame shown: the release
    bool sawMoverAtStart = false;
    // The live mover stands at 1.9 by now, so a ghost with order 1 at height 0 can only come from
    // the recorded release.
    for (nock::SpriteRenderer* g : Ghosts())
        if (g->sortingOrder() == 1) sawMoverAtStart = std::abs(g->transform().position().y) < 1e-4f;
    EXPECT_TRUE(sawMoverAtStart);
    EXPECT_EQ(mover->transform().position(), moverNow);  // the live field is left alone

    // The bound keeps a replay that never ends from hanging the test. Playback has to advance
    // although the time scale is 0, so it cannot depend on scaled time.
    for (int i = 0; i < 2000 && replay->IsPlaying(); ++i) engine.step();
    EXPECT_FALSE(replay->IsPlaying());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(camera->transform().position(), cameraNow);
    EXPECT_EQ(camera->cullingMask(), maskNow);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(Ghosts().empty());
    EXPECT_FALSE(replay->CanPlay());  // seen once; the next shot worth it is offered again
}

TEST_F(ReplayField, APopupOpenedDuringAReplayEndsItAndKeepsTheBattlePaused) {
    Shoot([this] { TheEventManager::OnArrowClash.post(arrow); });
    replay->Play();
    engine.step();
    ui->ShowPopup(TheUiManager::POP_UP::pause);
    engine.step();
    EXPECT_FALSE(replay->IsPlaying());
    // The popup now holds the pause, so ending the replay must not set the time scale back to 1;
    // the camera, however, gets all its layers back.
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(camera->cullingMask(), 0xFFFFFFFFu);
}

}  // namespace
