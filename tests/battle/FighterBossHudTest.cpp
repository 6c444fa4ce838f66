// A boss stands half as tall again, with its health bar and badge on top: wherever it appears or
// walks, they stay clear of the battle screen's top panels.
#include "FighterScene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/content/scenes/BattleScreen.h"

namespace fighter_test {
namespace {

struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

class FighterBossHud : public FighterScene {
  protected:
    void SetUp() override {
        FighterScene::SetUp();
        GameObject* camObj = engine.createObject("Main Camera");
        camera = camObj->addComponent<nock::Camera>();
        camera->setOrthographicSize(6.75f);
        hud = BuildBattleScreen(engine, camera);
        engine.step();
        // The panels as the screen draws them, in the world the fighters stand in.
        const nock::Canvas& canvas = *hud.canvas;
        for (const char* name : {"BackPlayer", "BackLevel", "BackScore"}) {
            const nock::Transform* panel = canvas.transform().find(name);
            ASSERT_NE(panel, nullptr) << name;
            panels.push_back(WorldBox(canvas.screenRectOf(panel->gameObject())));
        }
        panels.push_back(WorldBox(canvas.screenRectOf(hud.pause->gameObject())));
    }

    Box WorldBox(const nock::Rect& pixels) const {
        const Vec2 a = camera->screenToWorldPoint({pixels.x, pixels.y});
        const Vec2 b = camera->screenToWorldPoint({pixels.right(), pixels.bottom()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    // The boss's bar and badge, as drawn.
    static Box Marks(const CharacterBase& boss) {
        nock::Rect box;
        const GameObject& bar = boss.m_TranHP->parent()->gameObject();
        for (const auto* picture : bar.getComponentsInChildren<nock::SpriteRenderer>())
            box = nock::Rect::unite(box, picture->worldBounds());
        for (const auto* picture : boss.objEffectBoss->getComponentsInChildren<nock::SpriteRenderer>())
            box = nock::Rect::unite(box, picture->worldBounds());
        return {box.x, box.y, box.right(), box.bottom()};
    }

    // True when the marks are clear of every panel; says which one when not.
    ::testing::AssertionResult Clear(const CharacterBase& boss) const {
        const Box marks = Marks(boss);
        if (marks.right <= marks.left) return ::testing::AssertionFailure() << "no bar or badge drawn";
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (marks.overlaps(panels[i]))
                return ::testing::AssertionFailure()
                       << "panel " << i << " covers the marks, top " << marks.top << " at x " << marks.left
                       << ".." << marks.right << ", feet at y " << boss.CURRENT_POS().y;
        }
        return ::testing::AssertionSuccess();
    }

    nock::Camera* camera = nullptr;
    BattleHud hud;
    std::vector<Box> panels;
};

class FighterBossHudStyle : public FighterBossHud, public ::testing::WithParamInterface<STYLE> {};

// Many bosses of each walking style, from wherever they appear and along all their way-points.
TEST_P(FighterBossHudStyle, ABossArchersBarAndBadgeStayUnderTheHud) {
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EnemyArcher* boss = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(GetParam()), true);
        ASSERT_NE(boss, nullptr);
        boss->cancelInvoke("Attack");
        ASSERT_TRUE(boss->objEffectBoss);
        for (int tick = 0; tick < 6 * 60; tick += 10) {
            ASSERT_TRUE(Clear(*boss)) << "after " << tick << " ticks";
            Ticks(10);
        }
        engine.destroy(&boss->gameObject());
        engine.flush();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, FighterBossHudStyle,
                         ::testing::Values(STYLE::no_move, STYLE::horizontal, STYLE::horizontal_ziczac,
                                           STYLE::square, STYLE::triangle, STYLE::vertical,
                                           STYLE::vertical_ziczac),
                         [](const auto& info) { return std::string(toString(info.param)); });

TEST_F(FighterBossHud, ABossMageStaysUnderTheHudWhereverItMovesTo) {
    EnemyMagic* boss = Enemy<EnemyMagic>(fighters::kEnemyMagicPath, true);
    ASSERT_NE(boss, nullptr);
    boss->cancelInvoke("Attack");
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Clear(*boss));
        boss->ChangePos();
    }
}

// Only a boss is brought lower: an ordinary archer stands where its area puts it.
TEST_F(FighterBossHud, OrdinaryEnemiesKeepTheirStartingArea) {
    float highest = -100.0f;
    for (int i = 0; i < 40; ++i) {
        EnemyArcher* archer = Enemy<EnemyArcher>(fighters::ArcherTemplatePath(STYLE::no_move));
        highest = std::max(highest, archer->CURRENT_POS().y);
        engine.destroy(&archer->gameObject());
        engine.flush();
    }
    EXPECT_GT(highest, 2.5f);  // the area reaches y = 3.0
}

}  // namespace
}  // namespace fighter_test
