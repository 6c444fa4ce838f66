// The assists beside the rules: shape marks over enemies with a hat, a shield or a boss's crown,
// the reduced-gore switch on the blood effect, the screen shake on big hits, and the left-handed
// layout of the support buttons with their key hints.
#include <memory>

#include "FighterScene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/SupportLayout.h"
#include "game/battle/presentation/CameraShake.h"
#include "game/battle/presentation/ShapeMarks.h"
#include "game/content/scenes/BattleScreen.h"
#include "game/core/PlaySettings.h"

namespace fighter_test {
namespace {

// Each test injects input, posts events or writes settings, steps the engine by ticks and then
// reads the resulting state of components. The base fixture supplies an input service fed only by
// injected events, and a helper that edits the stored settings. Two further fixtures build on it:
// one puts a shaking camera in the scene, the other builds the whole battle screen. Marks, layout
// and key hints are read after a tick, while a shake's strength is read straight after the event
// or kick that causes it.
class Assists : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        input = &engine.setService<nock::Input>(std::make_unique<nock::Input>(engine));
        // With SDL events off, a real mouse or key on the test machine cannot change which device
        // counts as in use or whether the pointer is down.
        input->setReadSdlEvents(false);
    }
    template <class Change>
    void Set(Change change) {
        // The whole record is read, changed and written back, so settings the caller does not
        // touch keep their stored values.
        PlaySettings s = PlaySettings::Read(engine.prefs());
        change(s);
        s.Write(engine.prefs());
    }
    nock::Input* input = nullptr;
};

TEST_F(Assists, MarksFollowTheHatTheShieldAndTheCrown) {
    Player();
    auto* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move));
    ShapeMarks* marks = ShapeMarks::Attach(*archer, 0);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(ShapeMarks::Attach(*archer, 0), marks) << "made once";
    archer->HAT = &catalog->LIST_HAT().back();
    archer->DEFENSE_HAT = 2;
    // The enemy still owns a shield here, but its defence is 0. A mark therefore depends on the
    // defence left, not on the item being present.
    archer->SHIELD = catalog->GetShield(TheEnumManager::SHIELD::shield_1);
    archer->DEFENSE_SHIELD = 0;  // broken already
    archer->IsBoss = true;
    Ticks(1);
    EXPECT_TRUE(marks->Showing(ShapeMarks::hat));
    EXPECT_FALSE(marks->Showing(ShapeMarks::shield));
    EXPECT_TRUE(marks->Showing(ShapeMarks::boss));
    // The hat knocked off takes its mark along; switched off, none shows.
    archer->DEFENSE_HAT = 0;
    // Only the defence changes, from 0 to 3, with the same shield in place. One tick has to bring
    // the mark up, so a mark that was hidden once must not stay hidden.
    archer->DEFENSE_SHIELD = 3;
    Ticks(1);
    EXPECT_FALSE(marks->Showing(ShapeMarks::hat));
    EXPECT_TRUE(marks->Showing(ShapeMarks::shield));
    Set([](PlaySettings& s) { s.shapeMarks = false; });
    Ticks(1);
    EXPECT_FALSE(marks->Showing(ShapeMarks::shield));
    EXPECT_FALSE(marks->Showing(ShapeMarks::boss));
    Set([](PlaySettings& s) { s.shapeMarks = true; });
    // The setting is back on and IsBoss is still true, so zero health is the one reason left for
    // the crown's mark to stay hidden.
    archer->SetCURRENT_HP(0);
    Ticks(1);
    EXPECT_FALSE(marks->Showing(ShapeMarks::boss)) << "a fallen enemy shows none";
}

TEST_F(Assists, EveryEnemyGetsItsMarksOnInit) {
    Player();
    auto* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move), /*boss=*/true);
    Ticks(1);
    // The test never calls Attach. Finding the child by its name shows that setting up the enemy
    // made the marks.
    nock::Transform* marks = archer->transform().find(ShapeMarks::kObjectName);
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->gameObject().getComponent<ShapeMarks>()->Showing(ShapeMarks::boss));
}

TEST_F(Assists, ReducedGoreShowsNoBlood) {
    // The last round goes back to normal gore because effects come from a pool: parts disabled in
    // the reduced round must be enabled again when blood is next shown.
    for (bool reduced : {false, true, false}) {
        Set([reduced](PlaySettings& s) { s.reducedGore = reduced; });
        GameObject* blood = pools->GetObjectPooling(TheEnumManager::POOL::effect_blood)->GetObject();
        ASSERT_NE(blood, nullptr);
        blood->setActive(true);
        for (auto* sprite : blood->getComponentsInChildren<nock::SpriteRenderer>(true))
            EXPECT_EQ(sprite->enabled(), !reduced);
        auto bursts = blood->getComponentsInChildren<nock::ParticleBurst>(true);
        // Without this check the loop below would pass on an effect that has no bursts at all.
        ASSERT_FALSE(bursts.empty());
        for (auto* burst : bursts) EXPECT_EQ(burst->enabled(), !reduced);
        blood->setActive(false);
    }
}

class Shake : public Assists {
  protected:
    void SetUp() override {
        Assists::SetUp();
        GameObject* cam = engine.createObject("Main Camera");
        cam->addComponent<nock::Camera>()->setMain(true);
        shake = cam->addComponent<CameraShake>();
        // One tick with the camera in place comes before any event is posted or any kick is made.
        Ticks(1);
    }
    Vec2 CameraAt() const { return shake->transform().position(); }
    CameraShake* shake = nullptr;
};

TEST_F(Shake, AHeadHitShakesTheViewAndItSettlesBackOnRealTime) {
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(nullptr, nullptr);
    // Strength is read before any tick, so the event itself must set it, not the next update.
    EXPECT_FLOAT_EQ(shake->Strength(), CameraShake::kHeadshot);
    Ticks(1);
    EXPECT_GT(CameraAt().length(), 0.0f);
    // The sideways offset may not exceed the starting strength, so that constant is also the
    // furthest the view moves along x.
    EXPECT_LE(std::abs(CameraAt().x), CameraShake::kHeadshot);
    // Paused, it still comes to rest.
    engine.time().setTimeScale(0.0f);
    // Game time stands still at scale 0, so only a shake that fades on unscaled time can end here.
    // One on scaled time would leave the view off centre for the whole pause.
    Seconds(0.5f);
    EXPECT_EQ(CameraAt(), Vec2{});
    EXPECT_EQ(shake->Strength(), 0.0f);
}

TEST_F(Shake, NoShakeWhenSwitchedOffOrWhileThePointerAims) {
    Set([](PlaySettings& s) { s.screenShake = false; });
    // No tick passes between writing the setting and the kick, so the switch has to work at once.
    shake->Kick(0.2f);
    EXPECT_EQ(shake->Strength(), 0.0f);
    Set([](PlaySettings& s) { s.screenShake = true; });
    input->inject({nock::PointerEvent::Type::Down, {10, 10}});
    // The tick lets the injected press reach the input state before the kick asks about it. The
    // same holds for the release below.
    Ticks(1);
    shake->Kick(0.2f);
    EXPECT_EQ(shake->Strength(), 0.0f);
    input->inject({nock::PointerEvent::Type::Up, {10, 10}});
    Ticks(1);
    shake->Kick(0.2f);
    EXPECT_GT(shake->Strength(), 0.0f);
}

TEST_F(Shake, ThePlayerHurtShakesButAHealDoesNot) {
    Character* player = Player();
    ASSERT_NE(player, nullptr);
    Ticks(30);
    // The shake must be at rest first, or the strength read after the hit could come from
    // something earlier.
    ASSERT_EQ(shake->Strength(), 0.0f);
    player->SetCURRENT_HP(player->CURRENT_HP() - 10);
    // The event carries no amount, so telling a hurt from a heal takes a comparison with the
    // health seen before.
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
    EXPECT_FLOAT_EQ(shake->Strength(), CameraShake::kPlayerHurt);
    // Half a second lets the hurt's shake die out. Otherwise the zero expected after the heal
    // would fail on what is left of it.
    Seconds(0.5f);
    player->SetCURRENT_HP(player->ORIGINAL_HP());
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
    EXPECT_EQ(shake->Strength(), 0.0f);
}

class LeftHanded : public Assists {
  protected:
    void SetUp() override {
        Assists::SetUp();
        GameObject* cam = engine.createObject("Main Camera");
        hud = BuildBattleScreen(engine, cam->addComponent<nock::Camera>());
        Ticks(1);
    }
    nock::RectTransform* Slot(std::size_t i) {
        return hud.supports[i].button->gameObject().getComponent<nock::RectTransform>();
    }
    // The slot's gap to the screen edge it sits by, and which edge.
    float Gap(std::size_t i) {
        nock::RectTransform* r = Slot(i);
        // Offsets run rightwards from the anchor, so a slot on the right edge has a negative one.
        // An offset of -20 there and one of 20 on the left both give a gap of 20, which lets the
        // two layouts be compared directly.
        return r->anchorMin().x == 0.0f ? r->offset().x : -r->offset().x;
    }
    std::string Hint(std::size_t i) {
        return hud.supports[i]
            .button->transform()
            .find("KeyHint")
            ->gameObject()
            .getComponent<nock::Text>()
            ->text();
    }
    BattleHud hud;
};

TEST_F(LeftHanded, TheSupportButtonsMirrorToTheLeftAndBack) {
    std::array<float, 4> gaps{};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Slot(i)->anchorMin(), (Vec2{1.0f, 1.0f}));
        // The gaps are kept from the right-handed layout, as the mirrored one must match them slot
        // by slot.
        gaps[i] = Gap(i);
    }
    Set([](PlaySettings& s) { s.leftHanded = true; });
    Ticks(1);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Slot(i)->anchorMin(), (Vec2{0.0f, 1.0f})) << i;
        // The pivot has to change sides with the anchor. With the pivot still at 1, a button of
        // width 100 and offset 20 would span -80 to 20 and hang off the left edge.
        EXPECT_EQ(Slot(i)->pivot(), (Vec2{0.0f, 1.0f})) << i;
        EXPECT_FLOAT_EQ(Gap(i), gaps[i]) << i;
        EXPECT_EQ(Slot(i)->offset().y, SupportLayout::kY);
    }
    // The first button still faces the middle, so the row reads the other way.
    EXPECT_GT(Slot(0)->offset().x, Slot(3)->offset().x);
    Set([](PlaySettings& s) { s.leftHanded = false; });
    Ticks(1);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Slot(i)->anchorMin(), (Vec2{1.0f, 1.0f}));
}

TEST_F(LeftHanded, ButtonsShowTheKeyOrPadButtonInUse) {
    EXPECT_EQ(Hint(0), "");  // the mouse needs none
    // The arrow key is not one of the hinted keys. Any use of the keyboard is enough to bring up
    // the key names.
    input->injectKey({nock::Key::Left});
    Ticks(1);
    EXPECT_EQ(Hint(0), "1");
    EXPECT_EQ(Hint(3), "4");
    // The pad is announced under id 1 before its button event uses that id. The hints then move
    // from keyboard to pad, following the device used last.
    input->injectPad({nock::PadEvent::Type::Connected, 1});
    input->injectPad({nock::PadEvent::Type::Button, 1, nock::PadButton::A, true});
    Ticks(1);
    EXPECT_EQ(Hint(0), "LB");
    EXPECT_EQ(Hint(3), "Y");
}

}  // namespace
}  // namespace fighter_test
