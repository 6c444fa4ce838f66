#include "game/content/scenes/PopupCanvas.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/ShopPopup.h"
#include "game/content/scenes/UiBuild.h"
#include "game/ui/Gameover.h"
#include "game/ui/Loading.h"
#include "game/ui/Note.h"
#include "game/ui/PanelFit.h"
#include "game/ui/Pause.h"
#include "game/ui/TheUiManager.h"
#include "game/ui/Tutorial.h"
#include "game/ui/Victory.h"

using namespace nock;
using namespace ui_build;
using POP_UP = TheUiManager::POP_UP;

namespace {

// Added after the dialog, so it fits the panel once the dialog has shown or hidden its buttons.
void FitPanelOnShow(GameObject& popup) {
    auto* fit = popup.addComponent<PanelFit>();
    fit->panel = popup.transform().find("Panel")->gameObject().getComponent<RectTransform>();
    fit->frame = popup.transform().find("Frame")->gameObject().getComponent<RectTransform>();
}

// Fade step per frame: about 0.17 s in, 0.55 s out, so the swap at 0.25 s is well covered.
constexpr float kCoverFadeSpeed = 0.03f;

void BuildPause(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, "暂停", {520, 470});
    auto* pause = popup.addComponent<Pause>();
    pause->buBack = TextButton(engine, body, "buBack", "继续", {{0.5f, 0.0f}, {0, 140}, {300, 64}});
    pause->buReplay = TextButton(engine, body, "buReplay", "重玩", {{0.5f, 0.0f}, {0, 220}, {300, 64}});
    pause->buTutorial = TextButton(engine, body, "buTutorial", "教程", {{0.5f, 0.0f}, {-80, 300}, {140, 56}}, kButtonQuiet);
    pause->buSetting = TextButton(engine, body, "buSetting", "设置", {{0.5f, 0.0f}, {80, 300}, {140, 56}}, kButtonQuiet);
    pause->buMenu = TextButton(engine, body, "buMenu", "菜单", {{0.5f, 0.0f}, {0, 380}, {300, 56}}, kButtonQuiet);
    FitPanelOnShow(popup);
}

void BuildVictory(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, "胜利！", {620, 520});
    auto* victory = popup.addComponent<Victory>();
    victory->txtLevel = Label(engine, body, "txtLevel", "等级 1", 34, {{0.5f, 0.0f}, {0, 130}, {560, 48}});
    victory->txtScore = Label(engine, body, "txtScore", "得分: 0", 34, {{0.5f, 0.0f}, {0, 180}, {560, 48}});
    victory->txtBest = Label(engine, body, "txtBest", "最佳: 0", 30, {{0.5f, 0.0f}, {0, 228}, {560, 44}}, kTextGold);
    // The gift reads "金币 +N": the caption stays, the count runs beside it.
    Label(engine, body, "txtCoinCaption", "金币", 32, {{0.5f, 0.0f}, {-80, 276}, {140, 56}}, kTextLight,
          TextAnchor::MiddleRight);
    victory->txtCoinGift = Label(engine, body, "txtCoinGift", "+0", 40, {{0.5f, 0.0f}, {80, 276}, {140, 56}}, kTextGold,
                                 TextAnchor::MiddleLeft);
    victory->buWatchAds = TextButton(engine, body, "buWatchAds", "金币 x2", {{1.0f, 0.0f}, {-24, 280}, {140, 50}}, kButtonQuiet, 24);
    victory->buContinue = TextButton(engine, body, "buContinue", "继续", {{0.5f, 0.0f}, {0, 360}, {320, 66}});
    victory->buMenu = TextButton(engine, body, "buMenu", "菜单", {{0.5f, 0.0f}, {0, 440}, {320, 52}}, kButtonQuiet);
    FitPanelOnShow(popup);
}

void BuildGameover(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, "失败", {560, 420});
    auto* gameover = popup.addComponent<Gameover>();
    Button* watch = TextButton(engine, body, "buWatched", "看视频复活", {{0.5f, 0.0f}, {0, 140}, {340, 66}});
    gameover->buWatched = watch;
    gameover->objRevive = watch->gameObject().ref();
    gameover->buReplay = TextButton(engine, body, "buReplay", "重玩", {{0.5f, 0.0f}, {0, 240}, {340, 66}});
    gameover->buMenu = TextButton(engine, body, "buMenu", "菜单", {{0.5f, 0.0f}, {0, 330}, {340, 56}}, kButtonQuiet);
    FitPanelOnShow(popup);
}

void BuildTutorial(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, "教程", {760, 440});
    Label(engine, body, "txtHowTo",
          "按住战场并拖动来瞄准：\n方向决定射击方向，距离决定力量。\n松开手指射出箭矢。\n射中头部一击必杀！", 30,
          {{0.5f, 0.0f}, {0, 120}, {700, 210}});
    popup.addComponent<Tutorial>()->buClose =
        TextButton(engine, body, "buClose", "关闭", {{0.5f, 0.0f}, {0, 360}, {260, 62}});
}

void BuildNote(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, "提示", {560, 360});
    auto* note = popup.addComponent<Note>();
    note->txtContent = Label(engine, body, "txtContent", "", 32, {{0.5f, 0.0f}, {0, 130}, {500, 130}});
    note->buDone = TextButton(engine, body, "buDone", "确定", {{0.5f, 0.0f}, {110, 276}, {190, 60}});
    note->buBack = TextButton(engine, body, "buBack", "返回", {{0.5f, 0.0f}, {-110, 276}, {190, 60}}, kButtonQuiet);
}

void BuildLoading(GameObject& popup) {
    popup.addComponent<RectTransform>()->stretch();
    popup.addComponent<Image>(Color{0.05f, 0.04f, 0.03f, 0.0f});
    popup.addComponent<Loading>()->fSpeed = kCoverFadeSpeed;
}

// The screens of the menu, the shop and the end-of-level rewards come with their own issues;
// until then their popups are a titled panel that can be closed again.
void BuildClosablePanel(Engine& engine, GameObject& popup, POP_UP kind, const std::string& title) {
    Transform& body = PopupFrame(engine, popup, title, {520, 300});
    Button* close = TextButton(engine, body, "buBack", "返回", {{0.5f, 0.0f}, {0, 220}, {260, 60}}, kButtonQuiet);
    close->onClick().addListener([kind] {
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->HidePopup(kind);
    });
}

void BuildPopup(Engine& engine, GameObject& popup, POP_UP kind) {
    switch (kind) {
        case POP_UP::pause: BuildPause(engine, popup); break;
        case POP_UP::victory: BuildVictory(engine, popup); break;
        case POP_UP::gameover: BuildGameover(engine, popup); break;
        case POP_UP::tutorial: BuildTutorial(engine, popup); break;
        case POP_UP::note: BuildNote(engine, popup); break;
        case POP_UP::loading: BuildLoading(popup); break;
        case POP_UP::setting: BuildClosablePanel(engine, popup, kind, "设置"); break;
        case POP_UP::about_us: BuildClosablePanel(engine, popup, kind, "关于我们"); break;
        case POP_UP::shop: BuildShopPopup(engine, popup); break;
        case POP_UP::rate: BuildClosablePanel(engine, popup, kind, "评价"); break;
        case POP_UP::video_reward: BuildClosablePanel(engine, popup, kind, "视频奖励"); break;
        case POP_UP::reward: BuildClosablePanel(engine, popup, kind, "奖励"); break;
        case POP_UP::check_in: BuildClosablePanel(engine, popup, kind, "签到"); break;
    }
}

void BuildPopupCanvas(GameObject& root) {
    Engine& engine = root.engine();
    auto* canvas = root.addComponent<Canvas>();
    canvas->setSortingOrder(TheUiManager::kPopupCanvasOrder);
    auto* ui = root.addComponent<TheUiManager>();
    ui->m_CanvasOfPopup = canvas;
    for (int i = 0; i <= static_cast<int>(POP_UP::tutorial); ++i) {
        const auto kind = static_cast<POP_UP>(i);
        GameObject* popup = engine.createObject(std::string(toString(kind)), &root.transform());
        BuildPopup(engine, *popup, kind);
        popup->setActive(false);
        ui->LIST_POP_UP.push_back({kind, popup->ref()});
    }
}

}  // namespace

GameObject* CreatePopupCanvas(Engine& engine) {
    return engine.instantiate(Template{kPopupCanvasName, BuildPopupCanvas});
}
