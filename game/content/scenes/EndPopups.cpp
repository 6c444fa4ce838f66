/*
 * Builds the victory, game-over and gift-board popups and draws most of their pictures from code
 * as vector shapes. The art functions return a shared, read-only sprite made afresh at the call,
 * and Picture puts it on an Image that takes no presses. A builder starts with PopupFrame, adds
 * the popup's component, then makes the widgets and stores them in its fields; texts such as score
 * 0 are starting values. PopIn ties animation to activation, so whoever switches the stored
 * objects on decides when they pop.
 */
#include "game/content/scenes/EndPopups.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/art/ArtKit.h"
#include "game/content/scenes/UiBuild.h"
#include "game/core/TheEnumManager.h"
#include "game/data/Texts.h"
#include "game/ui/Gameover.h"
#include "game/ui/PanelFit.h"
#include "game/ui/Victory.h"
#include "game/ui/VideoReward.h"

using namespace nock;
using namespace ui_build;

namespace {

using Sprite = std::shared_ptr<const VectorArt>;

constexpr Color kGold{1.0f, 0.80f, 0.25f, 1.0f};
constexpr Color kBadgeRed{0.86f, 0.20f, 0.16f, 1.0f};
constexpr Color kVideoButton{0.85f, 0.45f, 0.12f, 1.0f};
constexpr Color kReviveButton{0.20f, 0.55f, 0.80f, 1.0f};
constexpr Color kGiftCard{1.0f, 1.0f, 1.0f, 1.0f};  // the picture carries the colour; tints stay exact

// Takes the builder as an rvalue because build() consumes it: callers hand over their local
// builder with std::move and must not draw with it afterwards.
Sprite Make(art::ArtBuilder&& b) {
    return std::make_shared<const VectorArt>(std::move(b).build());
}

// Soft gold rays fanning out from the centre, behind the victory panel.
Sprite RayArt() {
    art::ArtBuilder b("ui/victory_ray");
    b.radialGlow({0, 0}, 1.0f, 0.1f, {1.0f, 0.85f, 0.4f, 0.0f}, {1.0f, 0.9f, 0.55f, 0.22f}, 10);
    constexpr int kRays = 16;
    for (int i = 0; i < kRays; ++i) {
        // Sixteen rays stand 22.5 degrees apart and reach 4.5 to either side: ray 1 covers 18 to
        // 27, then 13.5 degrees stay empty. The count must be even, since strong and faint rays
        // alternate and an odd count would put two strong ones side by side.
        const float a = static_cast<float>(i) * 360.0f / kRays;
        const float w = 4.5f;
        const float r0 = a - w, r1 = a + w;
        auto at = [](float deg, float r) {
            const float rad = deg * 3.14159265f / 180.0f;
            return Vec2{std::cos(rad) * r, std::sin(rad) * r};
        };
        b.plain({{0, 0}, at(r0, 1.0f), at(r1, 1.0f)}, {1.0f, 0.86f, 0.42f, i % 2 ? 0.10f : 0.18f});
    }
    return Make(std::move(b));
}

// A red rosette with a gold rim: the new-best badge.
Sprite BadgeArt() {
    art::ArtBuilder b("ui/highscore_badge", {{0.25f, 0.05f, 0.03f, 1.0f}, 0.05f});
    // The left tail. In this space y grows upward, so negative values hang below the disc; in the
    // places given to the widgets y grows downward.
    b.fill({{-0.45f, -0.2f}, {-0.15f, -0.25f}, {-0.3f, -1.0f}, {-0.5f, -0.8f}, {-0.7f, -0.85f}},
           art::darker(kBadgeRed, 0.2f));
    // The right tail mirrors the left one in x. Its points are listed the other way round, because
    // mirroring flips their turning direction and this restores it.
    b.fill({{0.45f, -0.2f}, {0.7f, -0.85f}, {0.5f, -0.8f}, {0.3f, -1.0f}, {0.15f, -0.25f}},
           art::darker(kBadgeRed, 0.2f));
    // Star, disc and shine lie on one another in call order. The star's radius swings between 0.62
    // and 0.78 and the disc has 0.56, so a gold rim of 0.06 to 0.22 stays visible; a disc larger
    // than 0.62 would break it up.
    b.fill(art::star({0, 0.05f}, 0.78f, 0.62f, 14), kGold);
    b.fill(art::circle({0, 0.05f}, 0.56f), kBadgeRed);
    b.plain(art::circle({-0.15f, 0.25f}, 0.16f), {1, 1, 1, 0.25f});
    return Make(std::move(b));
}

Sprite CoinArt() {
    art::ArtBuilder b("ui/coin", {{0.45f, 0.28f, 0.02f, 1.0f}, 0.07f});
    b.fill(art::circle({0, 0}, 1.0f), {0.98f, 0.74f, 0.16f, 1.0f});
    b.fill(art::circle({0, 0}, 0.7f), {1.0f, 0.84f, 0.3f, 1.0f});
    b.plain(art::star({0, 0}, 0.45f, 0.2f, 4, 45.0f), {1.0f, 0.95f, 0.7f, 1.0f});
    return Make(std::move(b));
}

// A small play mark for the buttons that start a video.
Sprite PlayArt() {
    art::ArtBuilder b("ui/video_play");
    b.plain(art::roundedRect({-1.0f, -0.7f}, {1.0f, 0.7f}, 0.25f), {1, 1, 1, 0.95f});
    // The same orange as kVideoButton, written out again, so on that button the triangle looks cut
    // out of the white plate. A new button colour has to be repeated here.
    b.plain({{-0.3f, -0.4f}, {0.45f, 0.0f}, {-0.3f, 0.4f}}, {0.85f, 0.45f, 0.12f, 1.0f});
    return Make(std::move(b));
}

// A gift card: a wrapped present over a soft gradient (white tint keeps its own colours).
Sprite GiftCardArt(int number) {
    static constexpr Color kRibbons[] = {
        {0.86f, 0.22f, 0.2f, 1}, {0.22f, 0.5f, 0.85f, 1}, {0.55f, 0.3f, 0.8f, 1}, {0.95f, 0.6f, 0.12f, 1}};
    // Numbers count from 1: 1 takes the first ribbon, 4 the last, and 5 starts over. Zero would
    // give index -1, so callers must pass at least 1.
    const Color ribbon = kRibbons[(number - 1) % 4];
    art::ArtBuilder b("ui/gift_card_" + std::to_string(number));
    // The dark plate is 0.06 larger on every side than the gradient over it, and that margin shows
    // as the card's border.
    b.plain(art::roundedRect({-1, -1.3f}, {1, 1.3f}, 0.18f), art::darker(ribbon, 0.55f));
    b.verticalGradient({-0.94f, -1.24f}, {0.94f, 1.24f}, {0.98f, 0.93f, 0.82f, 1.0f},
                       {0.88f, 0.78f, 0.62f, 1.0f}, 8);
    return Make(std::move(b));
}

Sprite PresentArt(int number) {
    static constexpr Color kBoxes[] = {
        {0.3f, 0.65f, 0.35f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.25f, 0.6f, 0.8f, 1}, {0.85f, 0.3f, 0.35f, 1}};
    const Color box = kBoxes[(number - 1) % 4];
    art::ArtBuilder b("ui/present_" + std::to_string(number), {{0.15f, 0.1f, 0.08f, 1.0f}, 0.06f});
    b.fill(art::rect({-0.8f, -0.9f}, {0.8f, 0.3f}), box);
    // The lid starts at 0.3, where the box ends, and overhangs it by 0.15 on both sides; the
    // ribbon that follows runs from -0.9 to 0.65 and so crosses both.
    b.fill(art::rect({-0.95f, 0.3f}, {0.95f, 0.65f}), art::lighter(box, 0.15f));
    b.fill(art::rect({-0.14f, -0.9f}, {0.14f, 0.65f}), {0.95f, 0.2f, 0.2f, 1.0f});
    b.fill(art::ellipse({-0.32f, 0.82f}, {0.32f, 0.18f}, 20, 20.0f), {0.95f, 0.2f, 0.2f, 1.0f});
    b.fill(art::ellipse({0.32f, 0.82f}, {0.32f, 0.18f}, 20, -20.0f), {0.95f, 0.2f, 0.2f, 1.0f});
    return Make(std::move(b));
}

Image* Picture(Engine& engine, Transform& parent, const std::string& name, const Place& place, Sprite sprite,
               Color tint = {1, 1, 1, 1}) {
    Image* image = Panel(engine, parent, name, place, tint);
    image->setSprite(std::move(sprite));
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    return image;
}

// Pops its object in (a short overshoot in real time) every time it becomes active.
class PopIn : public Component {
  public:
    void onEnable() override {
        // Restarting the clock at each activation is what replays the pop. The small scale is set
        // here too, or the object could show at its old size before the first update.
        fStart = time().realtimeAsDouble();
        transform().setLocalScale({0.6f, 0.6f});
    }
    void update() override {
        // The subtraction is done in double and narrowed afterwards, which keeps a short
        // difference precise even when the clock has run for hours.
        const float t = static_cast<float>(time().realtimeAsDouble() - fStart) / kSeconds;
        if (t >= 1.0f) {
            transform().setLocalScale({1, 1});
            return;
        }
        // The sine makes the overshoot and the squared term the growth from small. At t = 0 this
        // gives 1 - 0.4 = 0.6, matching onEnable; at 0.5 it is 1 + 0.25 - 0.1 = 1.15; the peak is
        // about 1.17 near t = 0.63, and t = 1 gives 1, so neither end jumps.
        const float s = 1.0f + 0.25f * std::sin(t * 3.14159265f) - 0.4f * (1.0f - t) * (1.0f - t);
        transform().setLocalScale({s, s});
    }

  private:
    static constexpr float kSeconds = 0.35f;
    double fStart = 0.0;
};

// Puts the play mark at the button's left and moves the label 18 to the right to make room. The
// label is found by its object name "Text", so the button must already be built; if the label or
// its RectTransform is not found, nothing is moved.
void PlayIcon(Engine& engine, Button& button) {
    Picture(engine, button.gameObject().transform(), "Play", {{0.0f, 0.5f}, {30, 0}, {34, 26}}, PlayArt());
    if (Transform* label = button.gameObject().transform().find("Text"))
        if (auto* r = label->gameObject().getComponent<RectTransform>()) r->setOffset({18, 0});
}

}  // namespace

void BuildVictoryPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("victory.title"), {640, 540});
    // The rays sit behind the frame, over the dimmer.
    Image* ray =
        Picture(engine, popup.transform(), "objRay", {{0.5f, 0.5f}, {0, -150}, {860, 860}}, RayArt());
    // A new child goes to the end and would be drawn over the panel. Index 1 puts the rays right
    // after the first child, which counts on PopupFrame having made the dimmer first.
    ray->gameObject().transform().setSiblingIndex(1);
    auto* victory = popup.addComponent<Victory>();
    victory->objRay = ray->gameObject().ref();
    victory->txtLevel =
        Label(engine, body, "txtLevel", tr("level", 1), 36, {{0.5f, 0.0f}, {0, 112}, {560, 48}});
    victory->txtScore =
        Label(engine, body, "txtScore", tr("score", 0), 32, {{0.5f, 0.0f}, {0, 164}, {560, 44}});
    victory->txtBest = Label(engine, body, "txtBest", tr("victory.best", 0), 32,
                             {{0.5f, 0.0f}, {0, 212}, {560, 44}}, kTextGold);
    GameObject* badge = Node(engine, body, "objHighscoreIcon", {{0.5f, 0.0f}, {205, 180}, {90, 90}});
    Picture(engine, badge->transform(), "Rosette", {{0.5f, 0.5f}, {}, {90, 90}}, BadgeArt());
    Label(engine, badge->transform(), "txtNew", tr("victory.new_record"), 20,
          {{0.5f, 0.5f}, {0, -4}, {90, 30}});
    badge->addComponent<PopIn>();
    victory->objHighscoreIcon = badge->ref();
    // The gift row pops again when the count has ended.
    GameObject* gift = Node(engine, body, "m_animatorPopup", {{0.5f, 0.0f}, {-70, 270}, {300, 64}});
    // PopIn has no call to restart it; a second pop means deactivating this object and activating
    // it again through m_animatorPopup.
    gift->addComponent<PopIn>();
    Picture(engine, gift->transform(), "Coin", {{0.0f, 0.5f}, {40, 0}, {56, 56}}, CoinArt());
    victory->txtCoinGift = Label(engine, gift->transform(), "txtCoinGift", "+0", 44,
                                 {{0.0f, 0.5f}, {170, 0}, {180, 60}}, kTextGold, TextAnchor::MiddleLeft);
    victory->m_animatorPopup = gift->ref();
    Button* watch = TextButton(engine, body, "buWatchAds", tr("victory.double_coins"),
                               {{0.5f, 0.0f}, {190, 276}, {190, 54}}, kVideoButton, 26);
    PlayIcon(engine, *watch);
    victory->buWatchAds = watch;
    victory->buContinue =
        TextButton(engine, body, "buContinue", tr("common.continue"), {{0.5f, 0.0f}, {0, 364}, {320, 66}});
    victory->buMenu = TextButton(engine, body, "buMenu", tr("common.menu"),
                                 {{0.5f, 0.0f}, {0, 446}, {320, 54}}, kButtonQuiet);
    FitPanelOnShow(popup);
}

void BuildGameoverPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("gameover.title"), {580, 476});
    auto* gameover = popup.addComponent<Gameover>();
    // The continue element: a hint and the watch button, shown together.
    GameObject* revive = Node(engine, body, "objRevive", {{0.5f, 0.0f}, {0, 128}, {500, 130}});
    Panel(engine, revive->transform(), "Back", {{0.5f, 0.5f}, {}, {500, 130}}, {0.08f, 0.2f, 0.3f, 0.6f})
        ->setRaycastTarget(false);
    Label(engine, revive->transform(), "txtRevive", tr("gameover.revive_hint"), 24,
          {{0.5f, 0.0f}, {0, 24}, {480, 34}}, {0.75f, 0.88f, 1.0f, 1.0f});
    Button* watch = TextButton(engine, revive->transform(), "buWatched", tr("gameover.revive"),
                               {{0.5f, 0.0f}, {0, 60}, {340, 62}}, kReviveButton);
    PlayIcon(engine, *watch);
    gameover->buWatched = watch;
    gameover->objRevive = revive->ref();
    gameover->buReplay =
        TextButton(engine, body, "buReplay", tr("common.replay"), {{0.5f, 0.0f}, {0, 286}, {340, 66}});
    gameover->buMenu = TextButton(engine, body, "buMenu", tr("common.menu"),
                                  {{0.5f, 0.0f}, {0, 376}, {340, 56}}, kButtonQuiet);
    FitPanelOnShow(popup);
}

void BuildVideoRewardPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("video_reward.title"), {900, 540});
    auto* board = popup.addComponent<VideoReward>();
    Label(engine, body, "txtHint", tr("video_reward.hint"), 26, {{0.5f, 0.0f}, {0, 118}, {820, 36}},
          {0.85f, 0.8f, 0.7f, 1.0f});
    // What each gift adds, one of each support.
    static constexpr TheEnumManager::SUPPORT kAll[] = {
        TheEnumManager::SUPPORT::supper_arrow, TheEnumManager::SUPPORT::freeze,
        TheEnumManager::SUPPORT::more_hp, TheEnumManager::SUPPORT::shield};
    // How many entries of kAll a card shows, from the front: gift 1 shows supper_arrow and freeze,
    // gift 2 adds more_hp, gifts 3 and 4 show all four. The table drives the icons and grants
    // nothing.
    static constexpr int kSupportsOf[VideoReward::kGifts] = {2, 3, 4, 4};
    // Pointers to the separately named fields let one loop fill them. Both tables are written out
    // for four gifts: a larger kGifts would leave zero counts and null pointers at their ends, so
    // extend them with it.
    nock::Ref<Button>* fields[VideoReward::kGifts] = {&board->buWacthAds1, &board->buWacthAds2,
                                                      &board->buWacthAds3, &board->buWacthAds4};
    for (int i = 0; i < VideoReward::kGifts; ++i) {
        const int number = i + 1;
        GameObject* card = Node(engine, body, "buWacthAds" + std::to_string(number),
                                {{0.5f, 0.0f}, {-315.0f + 210.0f * static_cast<float>(i), 168}, {190, 280}});
        auto* cardImage = card->addComponent<Image>(kGiftCard, GiftCardArt(number));
        (void)cardImage;
        auto* button = card->addComponent<Button>();
        Transform& t = card->transform();
        Label(engine, t, "txtGift", tr("video_reward.gift", number), 28, {{0.5f, 0.0f}, {0, 14}, {170, 40}},
              {0.3f, 0.2f, 0.1f, 1.0f});
        Picture(engine, t, "Present", {{0.5f, 0.0f}, {0, 62}, {110, 100}}, PresentArt(number));
        for (int s = 0; s < kSupportsOf[i]; ++s) {
            // Centres the icons on the card at a step of 40: two sit at -20 and 20, three at -40,
            // 0 and 40, four at -60, -20, 20 and 60.
            const float x =
                (static_cast<float>(s) - (static_cast<float>(kSupportsOf[i]) - 1.0f) * 0.5f) * 40.0f;
            auto sprite =
                engine.resources().find<const VectorArt>("support/" + std::string(toString(kAll[s])));
            Picture(engine, t, "Support" + std::to_string(s), {{0.5f, 0.0f}, {x, 176}, {38, 38}}, sprite);
        }
        GameObject* watch = Node(engine, t, "Watch", {{0.5f, 1.0f}, {0, -14}, {150, 42}});
        // The strip looks like a button, but the Button is on the whole card, so this image must
        // not catch the press.
        watch->addComponent<Image>(kVideoButton)->setRaycastTarget(false);
        Picture(engine, watch->transform(), "Play", {{0.0f, 0.5f}, {26, 0}, {30, 22}}, PlayArt());
        Label(engine, watch->transform(), "Text", tr("video_reward.watch"), 24,
              {{0.5f, 0.5f}, {14, 0}, {90, 40}});
        // The badge on the gift that can be taken now.
        GameObject* note = Node(engine, t, VideoReward::kBadgeName, {{1.0f, 0.0f}, {16, -16}, {56, 56}});
        Picture(engine, note->transform(), "Dot", {{0.5f, 0.5f}, {}, {56, 56}}, BadgeArt());
        Label(engine, note->transform(), "Mark", "!", 30, {{0.5f, 0.5f}, {0, -2}, {40, 40}});
        note->addComponent<PopIn>();
        // Switched off once complete; its pop starts when something activates it.
        note->setActive(false);
        *fields[i] = button;
    }
    board->buClose = TextButton(engine, body, "buClose", tr("common.close"),
                                {{0.5f, 0.0f}, {0, 466}, {240, 56}}, kButtonQuiet);
}
