/*
 * Builds the main menu: the archer on his platform in the world, and over it a canvas with stats,
 * a top bar and tabbed panels. The helpers create widgets and write them straight into
 * MainCode_Menu or its panel managers, so that component is the shared state through which layout
 * meets behaviour. Order matters in two places: the canvas needs the camera, and TopBar must run
 * before Tabs, which reuses a button that TopBar stored. The equipment panels hold empty grids and
 * a sample row, not the rows themselves.
 */
#include "game/content/scenes/MenuScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/presentation/AnimationManager.h"
#include "game/content/art/FigureBuilder.h"
#include "game/content/art/MenuArt.h"
#include "game/content/fighters/FighterAnimations.h"
#include "game/content/scenes/OfflineBadgeBuild.h"
#include "game/content/scenes/ShopRows.h"
#include "game/content/scenes/StatisticsScreen.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/Texts.h"
#include "game/ui/CharacterInMenu.h"
#include "game/ui/GemBoard.h"
#include "game/ui/MainCode_Menu.h"
#include "game/ui/TrackGrid.h"

using namespace nock;
using namespace ui_build;
using KIND = TheEnumManager::KIND_OF_ITEM;
using PanelTyle = PanelManager::PanelTyle;

namespace {

constexpr float kMenuHalfHeight = 6.75f;
// Picks both the background template, Bgs/bg_3, and the platform picture, bg/3/platform, so the
// two stay matched.
constexpr int kMenuBackground = 3;
// The archer stands in the left column, above the stats block.
constexpr Vec2 kFigurePos{-8.4f, -1.6f};
// Used for the platform as well as the archer; scaling one alone would spoil their fit.
constexpr float kFigureScale = 1.7f;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBar{0.10f, 0.08f, 0.06f, 0.78f};
constexpr Color kArea{0.10f, 0.08f, 0.06f, 0.62f};
// The right-hand area where the tabs' panels show (reference pixels).
constexpr Vec2 kAreaPos{430, 96};
// The area ends at 430 + 830 = 1260 of the 1280 wide bars and starts 16 below the top bar, which
// is 80 high.
constexpr Vec2 kAreaSize{830, 530};

Sprite Art(Engine& engine, const char* name) {
    return engine.resources().find<const VectorArt>(name);
}

// A button on the wooden plate: tinting it (tabs, sub-tabs) dims the wood, never the label.
Button* PlateButton(Engine& engine, Transform& parent, const char* name, const std::string& label,
                    const Place& place, float fontSize) {
    Button* button = TextButton(engine, parent, name, label, place, kWhite, fontSize);
    button->image()->setSprite(Art(engine, art::kPlate));
    return button;
}

Camera* MenuCamera(Engine& engine) {
    GameObject* camObj = engine.createObject(MainCode_Menu::kMainCameraName);
    auto* camera = camObj->addComponent<Camera>();
    camera->setOrthographicSize(kMenuHalfHeight);
    camera->setMain(true);
    return camera;
}

void PlaceMenuBackground(Engine& engine) {
    // A template that is not found is passed over: the menu then lacks this background but is
    // built all the same.
    if (const Template* bg = engine.resources().findTemplate("Bgs/bg_" + std::to_string(kMenuBackground)))
        engine.instantiate(*bg);
    GameObject* stand = engine.createObject("objStand");
    stand->transform().setPosition(kFigurePos + Vec2{0.0f, -0.05f});
    stand->transform().setLocalScale({kFigureScale, kFigureScale});
    const std::string platform = "bg/" + std::to_string(kMenuBackground) + "/platform";
    stand->addComponent<SpriteRenderer>(engine.resources().find<const VectorArt>(platform), -20);
}

// Builds the archer on two levels: the outer root carries position, scale, AnimationManager and
// CharacterInMenu, while the Animator goes on the root that buildFigure returns. The controller is
// looked up for the same figure kind as the parts, so a change of kind has to be made in both
// calls.
CharacterInMenu* Figure(Engine& engine) {
    GameObject* root = engine.createObject("CharacterInMenu");
    root->transform().setPosition(kFigurePos);
    root->transform().setLocalScale({kFigureScale, kFigureScale});
    const art::FigureParts parts =
        art::buildFigure(engine, art::FigureKind::character, {}, {}, 0, &root->transform());
    auto controller =
        engine.resources().find<const AnimatorController>(fighters::AnimatorPath(art::FigureKind::character));
    auto* animator = parts.root->addComponent<Animator>(controller);
    auto* manager = root->addComponent<AnimationManager>();
    manager->m_Animator = animator;
    AnimationManager::UnitAni thrown;
    thrown.eAniTyle = AnimationManager::ANI_TYLE::_trigger;
    thrown.strParameter = "throw";
    // With no controller the clip stays null and the entry is added anyway. The fields are set
    // before push_back because the list stores a copy, which later changes to this local would not
    // reach.
    thrown.aniClip = controller ? controller->findClip("throw") : nullptr;
    manager->LIST_ANIMATION.push_back(thrown);

    auto* figure = root->addComponent<CharacterInMenu>();
    const auto slot = [&parts](art::Slot s) { return parts.slots[static_cast<std::size_t>(s)]; };
    figure->_hat = slot(art::Slot::hat);
    figure->_shield = slot(art::Slot::shield);
    figure->_weapon = slot(art::Slot::weapon);
    figure->_armor = slot(art::Slot::armor);
    figure->_cloak = slot(art::Slot::cloak);
    // Holds a Ref instead of a bare pointer, so a destroyed manager reads as null. The animation
    // is asked for at every call, because a pointer kept into LIST_ANIMATION could go stale when
    // the list grows. If either is missing, the call does nothing.
    figure->playThrow = [manager = nock::Ref<AnimationManager>(manager)] {
        AnimationManager* m = manager.get();
        if (AnimationManager::UnitAni* ani = m ? m->GetAnimation("throw") : nullptr) ani->Play();
    };
    return figure;
}

// --- the top bar: title, coins, free coins, settings

void TopBar(Engine& engine, Transform& canvas, MainCode_Menu& menu) {
    Transform& bar =
        Panel(engine, canvas, "TopBar", {{0.5f, 0.0f}, {0, 0}, {1280, 80}}, kBar)->gameObject().transform();
    Node(engine, bar, "imaLogo", {{0.0f, 0.5f}, {46, 0}, {60, 60}})
        ->addComponent<Image>(kWhite, Art(engine, "ui/logo"))
        ->setPreserveAspect(true);
    Label(engine, bar, "txtTitle", tr("menu.title"), 38, {{0.0f, 0.5f}, {196, 0}, {240, 60}}, kTextGold,
          TextAnchor::MiddleLeft);

    GameObject* gem = Node(engine, bar, "GemBoard", {{1.0f, 0.5f}, {-250, 0}, {240, 56}});
    gem->addComponent<Image>(Color{0.05f, 0.04f, 0.03f, 0.85f});
    auto* board = gem->addComponent<GemBoard>();
    // The whole board is the button, so the plus sign is just a label and the coin picture gives
    // up its presses.
    board->buThis = gem->addComponent<Button>();
    Node(engine, gem->transform(), "imaCoin", {{0.0f, 0.5f}, {30, 0}, {44, 44}})
        ->addComponent<Image>(kWhite, Art(engine, art::kCoin))
        ->setRaycastTarget(false);
    board->txtValue = Label(engine, gem->transform(), "txtValue", "0", 32, {{0.0f, 0.5f}, {84, 0}, {120, 50}},
                            kTextGold, TextAnchor::MiddleLeft);
    Label(engine, gem->transform(), "txtPlus", "+", 36, {{1.0f, 0.5f}, {-8, 0}, {30, 50}},
          Color{0.6f, 1, 0.5f, 1});

    Button* freeCoin = TextButton(engine, bar, "buFreeCoin", tr("menu.free_coin"),
                                  {{1.0f, 0.5f}, {-506, 0}, {170, 52}}, Color{0.80f, 0.52f, 0.12f, 1}, 26);
    menu.buFreeCoin = freeCoin;
    // The caption is kept beside the button so that its text can be changed without searching for
    // it.
    menu.txtFreeCoin = freeCoin->label();
    menu.buSetting = TextButton(engine, bar, "buSetting", tr("common.settings"),
                                {{1.0f, 0.5f}, {-64, 0}, {100, 52}}, kButtonQuiet, 26);
    // Has to be set before Tabs runs, since Tabs takes this button as the tab of the statistics
    // panel; otherwise that tab would get no button.
    menu.buStatistics = PlateButton(engine, bar, "buStatistics", tr("menu.statistics"),
                                    {{1.0f, 0.5f}, {-172, 0}, {78, 52}}, 26);
}

// --- the left column: the stats under the archer

Text* StatLine(Engine& engine, Transform& block, const char* key, int row, int column) {
    // Row 1, column 1 starts at 18 + 180 = 198 and 22 + 40 = 62, with its value 84 further right.
    const Vec2 at{18.0f + 180.0f * static_cast<float>(column), 22.0f + 40.0f * static_cast<float>(row)};
    // The key is used for the text lookup and for both object names: stat.hp gives cap_stat.hp and
    // val_stat.hp. The caption stays as built; the value is returned for updating.
    Label(engine, block, std::string("cap_") + key, tr(key), 24, {{0.0f, 0.0f}, at, {80, 34}}, kTextLight,
          TextAnchor::MiddleLeft);
    return Label(engine, block, std::string("val_") + key, "0", 26,
                 {{0.0f, 0.0f}, at + Vec2{84, 0}, {90, 34}}, kTextGold, TextAnchor::MiddleLeft);
}

void PlayerInfo(Engine& engine, Transform& canvas, MainCode_Menu& menu) {
    Transform& block = Panel(engine, canvas, "objPlayerInfo", {{0.0f, 0.0f}, {22, 520}, {384, 104}}, kArea)
                           ->gameObject()
                           .transform();
    menu.txtPlayer_Hp = StatLine(engine, block, "stat.hp", 0, 0);
    menu.txtPlayer_Damage = StatLine(engine, block, "stat.damage", 0, 1);
    menu.txtPlayer_Shield = StatLine(engine, block, "stat.shield", 1, 0);
    menu.txtPlayer_Hat = StatLine(engine, block, "stat.hat", 1, 1);
}

// --- the tabs along the bottom

Button* Tab(Engine& engine, Transform& bar, const char* name, const std::string& label, int index) {
    // Five tabs start at 22, 272, 522, 772 and 1022. At 236 wide they leave gaps of 14, and the
    // last ends at 1258, so both ends of the 1280 wide bar keep a margin of 22.
    const float x = 22.0f + 250.0f * static_cast<float>(index);
    return PlateButton(engine, bar, name, label, {{0.0f, 0.5f}, {x, 0}, {236, 60}}, 30);
}

GameObject* Area(Engine& engine, Transform& canvas, const char* name, bool wide = false) {
    // The wide form starts at the left margin and covers the archer's column too; both forms share
    // their top and height.
    const Vec2 pos = wide ? Vec2{22, kAreaPos.y} : kAreaPos;
    const Vec2 size = wide ? Vec2{1236, kAreaSize.y} : kAreaSize;
    GameObject* area = Node(engine, canvas, name, {{0.0f, 0.0f}, pos, size});
    // The shade is the first child, so what callers add afterwards is drawn in front of it.
    Stretched(engine, area->transform(), "Back")->addComponent<Image>(kArea);
    return area;
}

void AddTab(PanelManager& tabs, PanelTyle kind, Button* button, GameObject* panel) {
    UnitPanel entry;
    entry.ePanelTyle = kind;
    entry.buButton = button;
    if (panel) entry.objPanel = panel->ref();
    tabs.LIST_PANEL.push_back(entry);
}

// --- the battle tab: both modes

void ModeCard(Engine& engine, Transform& area, bool nightmare, MainCode_Menu& menu) {
    // Cards 380 wide at -212 and 212 leave 44 between them and reach 212 + 190 = 402 of the area's
    // half width of 415.
    const float x = nightmare ? 212.0f : -212.0f;
    GameObject* card =
        Node(engine, area, nightmare ? "Nightmare" : "Campaign", {{0.5f, 0.5f}, {x, -10}, {380, 440}});
    card->addComponent<Image>(kWhite, Art(engine, nightmare ? art::kNightmareCard : art::kCampaignCard));
    Transform& t = card->transform();
    Label(engine, t, "txtMode", nightmare ? tr("menu.nightmare") : tr("menu.campaign"), 44,
          {{0.5f, 0.0f}, {0, 60}, {340, 60}}, kTextGold);
    Label(engine, t, "txtHint", nightmare ? tr("menu.nightmare_hint") : tr("menu.campaign_hint"), 22,
          {{0.5f, 0.0f}, {0, 110}, {340, 34}});
    Text* level =
        Label(engine, t, "txtCurrentLevel", tr("level", 0), 40, {{0.5f, 0.0f}, {0, 172}, {340, 56}});
    Text* best =
        Label(engine, t, "txtHighScore", tr("menu.high_score", 0), 30, {{0.5f, 0.0f}, {0, 230}, {340, 46}});
    Button* play = TextButton(engine, t, nightmare ? "buPlayMode_Nightmare" : "buPlayMode_Campain",
                              tr("menu.play"), {{0.5f, 1.0f}, {0, -56}, {280, 84}},
                              nightmare ? Color{0.72f, 0.18f, 0.20f, 1} : kButton, 36);
    // The same widgets go to different fields by mode, which lets the code above serve both cards.
    if (nightmare) {
        menu.txtNightmare_CurrentLevel = level, menu.txtNightmare_HighScore = best,
        menu.buPlayMode_Nightmare = play;
    } else {
        menu.txtCampaint_CurrentLevel = level, menu.txtCampaint_HighScore = best,
        menu.buPlayMode_Campain = play;
    }
}

GameObject* BattlePanel(Engine& engine, Transform& canvas, MainCode_Menu& menu) {
    GameObject* area = Node(engine, canvas, "BattlePanel", {{0.0f, 0.0f}, kAreaPos, kAreaSize});
    ModeCard(engine, area->transform(), false, menu);
    ModeCard(engine, area->transform(), true, menu);
    menu.txtLoginNote = Label(engine, area->transform(), "txtLoginNote", MainCode_Menu::kLoginWaitNote, 28,
                              {{0.5f, 1.0f}, {0, -6}, {600, 40}}, kTextLight);
    return area;
}

// --- the equipment tabs

ItemPanel ListPanel(Engine& engine, Transform& area, KIND kind, Button* subTab, int columns) {
    constexpr float top = 62.0f;  // below the sub-tabs
    // Describes one equipment list and makes its empty grid. No row is created in the grid here:
    // objSampleTrack keeps the sample for this kind, and mTranParent the parent the rows belong
    // under.
    ItemPanel panel;
    panel.eKindOfItem = kind;
    panel.buCallPanel = subTab;
    GameObject* root = Stretched(engine, area, std::string("objPanel_") + std::string(toString(kind)));
    panel.objPanel = root->ref();
    // Columns plus the gaps between them: five cards and 4 * 10. The height likewise holds three
    // rows and 2 * 8. The gaps of 10 and 8 appear again in the TrackGrid spacing and must change
    // with it.
    const float width =
        static_cast<float>(columns) * shop_rows::kItemCard.x + static_cast<float>(columns - 1) * 10.0f;
    GameObject* grid = Node(engine, root->transform(), "mTranParent",
                            {{0.5f, 0.0f}, {0, top}, {width, 3 * shop_rows::kItemCard.y + 16}});
    grid->addComponent<TrackGrid>(columns, shop_rows::kItemCard, Vec2{10, 8});
    panel.mTranParent = &grid->transform();
    panel.objSampleTrack = shop_rows::ItemRow(kind);
    return panel;
}

GameObject* WeaponPanel(Engine& engine, Transform& canvas, MainCode_Menu& menu) {
    GameObject* area = Area(engine, canvas, "WeaponPanel");
    Transform& t = area->transform();
    ItemPanelManager& lists = menu.m_ItemPanelManager;
    // Over the cards' columns from the grid's left edge; the chosen one drops onto the grid's top.
    const auto subTab = [&](const char* name, const std::string& label, float x) {
        // Starting at 8 with a height of 44, the sub-tabs end at 52, which leaves 10 above the
        // grid at 62.
        return PlateButton(engine, t, name, label, {{0.0f, 0.0f}, {x, 8}, {150, 44}}, 26);
    };
    Button* weapon = subTab("buCallPanel_Weapon", tr("menu.tab_bows"), 20);
    Button* shield = subTab("buCallPanel_Shield", tr("stat.shield"), 180);
    Button* hat = subTab("buCallPanel_Hat", tr("stat.hat"), 340);
    // The same three buttons are stored twice, by name here and as buCallPanel in the lists below;
    // replacing one means changing both.
    lists.buCallPanel_Weapon = weapon, lists.buCallPanel_Shield = shield, lists.buCallPanel_Hat = hat;
    // Fourteen bows beside the archer: three rows of five.
    lists.LIST_ITEMS_PANEL.push_back(ListPanel(engine, t, KIND::weapon, weapon, 5));
    lists.LIST_ITEMS_PANEL.push_back(ListPanel(engine, t, KIND::shield, shield, 5));
    lists.LIST_ITEMS_PANEL.push_back(ListPanel(engine, t, KIND::hat, hat, 5));
    return area;
}

GameObject* OutfitPanel(Engine& engine, Transform& canvas, MainCode_Menu& menu) {
    GameObject* area = Area(engine, canvas, "OutfitPanel");
    Label(engine, area->transform(), "txtTitle", tr("menu.outfit_title"), 30,
          {{0.0f, 0.0f}, {24, 8}, {260, 46}}, kTextGold, TextAnchor::MiddleLeft);
    // Outfits have one list and no sub-tab, so the button is null and the panel goes to its own
    // field instead of LIST_ITEMS_PANEL.
    menu.m_OutfitPanel = ListPanel(engine, area->transform(), KIND::outfit, nullptr, 5);
    return area;
}

GameObject* SupportPanel(Engine& engine, Transform& canvas) {
    GameObject* area = Area(engine, canvas, "SupportPanel", true);
    Transform& t = area->transform();
    Label(engine, t, "txtTitle", tr("menu.support_title"), 34, {{0.5f, 0.0f}, {0, 30}, {400, 50}}, kTextGold);
    const TheEnumManager::SUPPORT kinds[] = {
        TheEnumManager::SUPPORT::supper_arrow, TheEnumManager::SUPPORT::freeze,
        TheEnumManager::SUPPORT::more_hp, TheEnumManager::SUPPORT::shield};
    // Four cards 270 wide, centred at -441, -147, 147 and 441, leave gaps of 24 and span 1152 of
    // the wide area's 1236.
    for (int i = 0; i < 4; ++i)
        shop_rows::SupportRow(engine, t, kinds[i],
                              {{0.5f, 0.0f}, {-441.0f + 294.0f * static_cast<float>(i), 120}, {270, 370}});
    return area;
}

GameObject* VideoRewardPanel(Engine& engine, Transform& canvas, MainCode_Menu& menu) {
    GameObject* area = Area(engine, canvas, "VideoRewardPanel");
    Transform& t = area->transform();
    Label(engine, t, "txtTitle", tr("video_reward.title"), 40, {{0.5f, 0.0f}, {0, 80}, {500, 60}}, kTextGold);
    Label(engine, t, "txtAbout", tr("menu.video_about"), 28, {{0.5f, 0.0f}, {0, 170}, {700, 50}});
    menu.buVideoReward = TextButton(engine, t, "buVideoReward", tr("menu.video_claim"),
                                    {{0.5f, 0.0f}, {0, 300}, {320, 84}}, Color{0.80f, 0.52f, 0.12f, 1}, 36);
    return area;
}

void Tabs(Engine& engine, Transform& canvas, MainCode_Menu& menu) {
    Transform& bar =
        Panel(engine, canvas, "TabBar", {{0.5f, 1.0f}, {0, 0}, {1280, 88}}, kBar)->gameObject().transform();
    PanelManager& tabs = menu.m_PanelManager;
    tabs.coActive = {1.0f, 1.0f, 1.0f, 1};
    tabs.coUnactive = {0.5f, 0.5f, 0.5f, 1};
    // C++ leaves open whether the button or the panel argument is made first. That does not matter
    // here, as they hang under different parents, and the tabs keep their order because each
    // AddTab call is a statement of its own.
    AddTab(tabs, PanelTyle::weapon, Tab(engine, bar, "buTab_Weapon", tr("menu.tab_weapon"), 0),
           WeaponPanel(engine, canvas, menu));
    AddTab(tabs, PanelTyle::outfit, Tab(engine, bar, "buTab_Outfit", tr("menu.tab_outfit"), 1),
           OutfitPanel(engine, canvas, menu));
    AddTab(tabs, PanelTyle::battle, Tab(engine, bar, "buTab_Battle", tr("menu.tab_battle"), 2),
           BattlePanel(engine, canvas, menu));
    AddTab(tabs, PanelTyle::support, Tab(engine, bar, "buTab_Support", tr("menu.tab_support"), 3),
           SupportPanel(engine, canvas));
    AddTab(tabs, PanelTyle::video_reward, Tab(engine, bar, "buTab_VideoReward", tr("menu.tab_video"), 4),
           VideoRewardPanel(engine, canvas, menu));
    // The statistics are this game's own: their tab sits in the top bar, beside the settings.
    AddTab(tabs, PanelTyle::statistics, menu.buStatistics.get(), BuildStatisticsPanel(engine, canvas));
}

}  // namespace

void BuildMenuScene(Engine& engine) {
    // RegisterContent has already made this call, and it runs again at each build of the menu, so
    // registerMenuArt must accept being repeated.
    art::registerMenuArt(engine.resources());
    Camera* camera = MenuCamera(engine);
    PlaceMenuBackground(engine);
    CharacterInMenu* figure = Figure(engine);

    GameObject* ctl = engine.createObject("MainCode_Menu");
    auto* menu = ctl->addComponent<MainCode_Menu>();
    menu->m_MainCharacter = figure;
    Canvas* canvas = engine.createObject("Canvas")->addComponent<Canvas>(camera, 0);
    Transform& root = canvas->transform();
    PlayerInfo(engine, root, *menu);
    TopBar(engine, root, *menu);
    Tabs(engine, root, *menu);
    BuildOfflineBadge(engine, root, {{0.0f, 0.0f}, {452, 20}, {84, 40}});
    // Kept as an object reference, so the debug text can be switched on or off as a whole; this
    // builder does not hide it.
    menu->objTextTest = Label(engine, root, "objTextTest", "DEBUG", 22, {{0.0f, 1.0f}, {60, -104}, {100, 30}},
                              Color{1, 0.3f, 0.3f, 1})
                            ->gameObject()
                            .ref();
}
