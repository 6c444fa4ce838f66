// The fair warning before an aimed enemy shot: the glint shows on the bow while the archer draws
// a shot aimed at the player, for the draw's whole length, and the arrow still leaves when it
// always did; no glint for a scattered shot, none when the setting is off, and a freeze puts it
// out with the shot.
#include "FighterScene.h"
#include "game/battle/presentation/AimGlint.h"
#include "game/core/PlaySettings.h"

namespace fighter_test {
namespace {

class AimWarning : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        saved = GameMath::_configprobailityHitTargetOfArcher;
        player = Player();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        GameMath::_configprobailityHitTargetOfArcher = saved;
        FighterScene::TearDown();
    }
    // Every shot aims at the player (draws are 0..100) or none does.
    static void EveryShotAimed(bool aimed) {
        GameMath::_configprobailityHitTargetOfArcher = aimed ? 100 : -1;
    }
    void Glint(bool on) {
        PlaySettings s = PlaySettings::Read(engine.prefs());
        s.aimGlint = on;
        s.Write(engine.prefs());
    }
    EnemyArcher* Archer() {
        EnemyArcher* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move));
        Ticks(1);
        archer->bSuperEnemy = false;
        return archer;
    }
    // Ticks until the first arrow leaves, noting when the glint was first and last seen.
    struct Seen {
        double first = -1, last = -1, launch = -1;
    };
    Seen Watch(EnemyArcher* archer, double t0) {
        Seen seen;
        for (int i = 0; i < 360 && log->launched.empty(); ++i) {
            engine.step();
            const double t = engine.time().timeAsDouble() - t0;
            if (archer->m_AimGlint && archer->m_AimGlint->IsFlashing()) {
                if (seen.first < 0) seen.first = t;
                seen.last = t;
            }
        }
        if (!log->launched.empty()) seen.launch = log->launchTimes[0] - t0;
        return seen;
    }

    int saved = 0;
    Character* player = nullptr;
};

TEST_F(AimWarning, AnAimedShotGlintsThroughTheDrawAndLeavesOnTime) {
    EveryShotAimed(true);
    const double t0 = engine.time().timeAsDouble();
    EnemyArcher* archer = Archer();
    ASSERT_NE(archer->m_AimGlint.get(), nullptr);
    const Seen seen = Watch(archer, t0);
    ASSERT_GE(seen.first, 0.0) << "no glint";
    // The draw starts at 3.1 s; the arrow leaves at 3.4 s, as without the warning.
    EXPECT_NEAR(seen.first, 3.1, 2 * kTick);
    EXPECT_NEAR(seen.launch, 3.4, 2 * kTick);
    EXPECT_GE(seen.launch - seen.first, 0.28);
    EXPECT_EQ(log->launched[0]->vTargetPos, player->CURRENT_POS());
    Ticks(2);
    EXPECT_FALSE(archer->m_AimGlint->IsFlashing());
}

struct QuietCase {
    const char* name;
    bool glintOn;
    bool aimed;
};

class AimWarningQuiet : public AimWarning, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(AimWarningQuiet, NoGlintForAScatteredShotOrWithTheSettingOff) {
    Glint(GetParam().glintOn);
    EveryShotAimed(GetParam().aimed);
    const double t0 = engine.time().timeAsDouble();
    EnemyArcher* archer = Archer();
    const Seen seen = Watch(archer, t0);
    EXPECT_LT(seen.first, 0.0) << "glinted at " << seen.first;
    EXPECT_NEAR(seen.launch, 3.4, 2 * kTick);
    EXPECT_EQ(log->launched[0]->vTargetPos == player->CURRENT_POS(), GetParam().aimed);
}

INSTANTIATE_TEST_SUITE_P(Cases, AimWarningQuiet,
                         ::testing::Values(QuietCase{"scattered", true, false},
                                           QuietCase{"off_aimed", false, true},
                                           QuietCase{"off_scattered", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimWarning, AFreezeDuringTheDrawPutsTheGlintOut) {
    EveryShotAimed(true);
    EnemyArcher* archer = Archer();
    Seconds(3.2f);
    ASSERT_TRUE(archer->m_AimGlint->IsFlashing());
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    Ticks(2);
    EXPECT_FALSE(archer->m_AimGlint->IsFlashing());
    Seconds(0.5f);
    EXPECT_TRUE(log->launched.empty());
}

}  // namespace
}  // namespace fighter_test
