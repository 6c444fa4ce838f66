/*
 * Builds the ad canvas and runs the video, card and banner shown on it. The template function
 * creates all three layers inactive and stores references to their widgets; awake then claims the
 * single instance, registers it as the AdScreen and connects the close buttons. Showing a video or
 * card stores the caller's callbacks, activates the layer and posts the popup-shown event; closing
 * undoes this and reports back last. While a video is open, update compares the real-time clock
 * with its start and latches completion once.
 */
#include "game/content/scenes/AdOverlays.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/art/ArtKit.h"
#include "game/content/scenes/UiBuild.h"
#include "game/core/TheEventManager.h"
#include "game/data/Texts.h"
#include "game/ui/TheUiManager.h"

using namespace nock;
using namespace ui_build;

namespace {

constexpr Color kAdBack{0.04f, 0.05f, 0.07f, 0.97f};
constexpr Color kAdScreen{0.10f, 0.16f, 0.24f, 1.0f};
constexpr Color kAdAccent{0.20f, 0.62f, 0.95f, 1.0f};
constexpr Color kAdTag{0.95f, 0.78f, 0.20f, 1.0f};
constexpr Color kAdTagText{0.10f, 0.08f, 0.02f, 1.0f};
constexpr Color kAdCloseIdle{0.32f, 0.34f, 0.38f, 1.0f};
constexpr Color kAdCloseDone{0.30f, 0.60f, 0.26f, 1.0f};
constexpr Color kProgressTrack{1.0f, 1.0f, 1.0f, 0.15f};
constexpr Color kCardBack{0.97f, 0.97f, 0.95f, 1.0f};
constexpr Color kCardText{0.15f, 0.16f, 0.20f, 1.0f};

// A round play mark in a ring: the picture of "a video plays here".
std::shared_ptr<const VectorArt> PlayMark() {
    // Painted back to front in a unit circle: a white disc, a blue one of radius 0.88 that leaves
    // a ring 0.12 wide, then the triangle.
    art::ArtBuilder b("ui/ad_play");
    b.plain(art::circle({0, 0}, 1.0f, 40), {1, 1, 1, 0.85f});
    b.plain(art::circle({0, 0}, 0.88f, 40), {0.20f, 0.62f, 0.95f, 1.0f});
    b.plain({{-0.32f, -0.46f}, {0.52f, 0.0f}, {-0.32f, 0.46f}}, {1, 1, 1, 0.95f});
    return std::make_shared<const VectorArt>(std::move(b).build());
}

// The "测试广告" tag every test ad carries in its corner.
void TestTag(Engine& engine, Transform& parent, const Place& place) {
    Panel(engine, parent, "Tag", place, kAdTag)->setRaycastTarget(false);
    // The text size follows the tag's height: 44 units give 24.2, 40 give 22.
    Label(engine, parent, "TagText", tr("ads.tag"), place.size.y * 0.55f, place, kAdTagText);
}

// Fills one stretched layer and hands the parts that change during playback to the AdOverlays
// fields. The decorative panels have their raycast target off; the layer's own backing keeps it,
// so presses beside the button stop there.
void BuildVideo(Engine& engine, Transform& root, AdOverlays& ads) {
    GameObject* video = Stretched(engine, root, "Video");
    video->addComponent<Image>(kAdBack);  // takes every press under it
    Transform& t = video->transform();
    TestTag(engine, t, {{0.0f, 0.0f}, {150, 40}, {260, 44}});
    ads.txtVideoNetwork = Label(engine, t, "txtNetwork", tr("ads.video"), 26,
                                {{0.0f, 0.0f}, {440, 40}, {300, 44}}, kTextLight, TextAnchor::MiddleLeft);
    // The "video": a framed 16:9 screen with the play mark.
    Panel(engine, t, "Frame", {{0.5f, 0.5f}, {0, -10}, {736, 420}}, kAdAccent)->setRaycastTarget(false);
    Panel(engine, t, "Screen", {{0.5f, 0.5f}, {0, -10}, {728, 412}}, kAdScreen)->setRaycastTarget(false);
    auto* play = Panel(engine, t, "Play", {{0.5f, 0.5f}, {0, -40}, {170, 170}}, {1, 1, 1, 1});
    play->setSprite(PlayMark());
    play->setPreserveAspect(true);
    play->setRaycastTarget(false);
    Label(engine, t, "txtTitle", tr("ads.video_title"), 40, {{0.5f, 0.5f}, {0, 90}, {600, 56}});
    Label(engine, t, "txtSub", tr("ads.video_sub"), 24, {{0.5f, 0.5f}, {0, 138}, {640, 36}},
          {0.75f, 0.80f, 0.88f, 1.0f});
    // Progress along the bottom of the screen.
    Panel(engine, t, "Track", {{0.5f, 0.5f}, {0, 190}, {728, 8}}, kProgressTrack)->setRaycastTarget(false);
    // Has the same place as the track and is created after it, so the growing fill covers it
    // exactly. ShowCountdown sets the amount from here on.
    ads.imaProgress = Panel(engine, t, "Progress", {{0.5f, 0.5f}, {0, 190}, {728, 8}}, kAdAccent);
    ads.imaProgress->setRaycastTarget(false);
    ads.imaProgress->setFillAmount(0.0f);
    // The countdown pill, top right, with the close button under it.
    Panel(engine, t, "Pill", {{1.0f, 0.0f}, {-40, 36}, {280, 52}}, {1, 1, 1, 0.12f})->setRaycastTarget(false);
    ads.txtCountdown =
        Label(engine, t, "txtCountdown", "5", 34, {{1.0f, 0.0f}, {-250, 36}, {64, 52}}, kAdTag);
    ads.txtVideoHint = Label(engine, t, "txtHint", tr("ads.reward_in"), 24,
                             {{1.0f, 0.0f}, {-50, 36}, {196, 52}}, kTextLight, TextAnchor::MiddleLeft);
    // No listener is added here; awake connects it to CloseVideo through the stored reference.
    ads.buCloseVideo = TextButton(engine, t, "buClose", tr("ads.close"),
                                  {{1.0f, 0.0f}, {-40, 104}, {150, 52}}, kAdCloseIdle, 26);
    ads.txtVideoEarly =
        Label(engine, t, "txtEarly", tr("ads.early"), 20, {{1.0f, 0.0f}, {-40, 162}, {260, 30}},
              {0.6f, 0.64f, 0.7f, 1.0f}, TextAnchor::MiddleRight);
    ads.objVideo = video->ref();
}

// Lays the card out around the screen's centre on a dimmed full-screen layer. The edge is 8 units
// larger than the body, which leaves a 4-unit border.
void BuildCard(Engine& engine, Transform& root, AdOverlays& ads) {
    GameObject* card = Stretched(engine, root, "Card");
    card->addComponent<Image>(kDim);
    Transform& t = card->transform();
    Panel(engine, t, "Edge", {{0.5f, 0.5f}, {}, {588, 408}}, kAdAccent)->setRaycastTarget(false);
    Panel(engine, t, "Body", {{0.5f, 0.5f}, {}, {580, 400}}, kCardBack)->setRaycastTarget(false);
    TestTag(engine, t, {{0.5f, 0.5f}, {-150, -168}, {240, 40}});
    auto* play = Panel(engine, t, "Picture", {{0.5f, 0.5f}, {0, -50}, {120, 120}}, {1, 1, 1, 1});
    play->setSprite(PlayMark());
    play->setPreserveAspect(true);
    play->setRaycastTarget(false);
    Label(engine, t, "txtTitle", tr("ads.interstitial"), 34, {{0.5f, 0.5f}, {0, 44}, {520, 50}}, kCardText);
    ads.txtCardNetwork = Label(engine, t, "txtNetwork", tr("ads.local_network"), 22,
                               {{0.5f, 0.5f}, {0, 86}, {520, 34}}, {0.40f, 0.42f, 0.48f, 1.0f});
    ads.buCloseCard = TextButton(engine, t, "buClose", tr("common.close"),
                                 {{0.5f, 0.5f}, {0, 148}, {220, 56}}, kAdAccent, 28);
    // The corner button clicks the main close button instead of closing the card itself, so both
    // take the same path. The lambda copies the reference, so buCloseCard must be assigned before
    // this statement.
    TextButton(engine, t, "buX", "×", {{0.5f, 0.5f}, {262, -172}, {44, 44}}, kAdCloseIdle, 24)
        ->onClick()
        .addListener([ref = ads.buCloseCard] {
            if (Button* close = ref.get()) close->click();
        });
    ads.objCard = card->ref();
}

// Bottom left, under the player's corner of the field: clear of the pause button, the HUD at
// the top and the support buttons at the bottom right. It takes no presses.
void BuildBanner(Engine& engine, Transform& root, AdOverlays& ads) {
    // The children are placed relative to this strip: the tag, anchored at its left edge, spans 44
    // to 124 of its 468 units.
    GameObject* banner = Node(engine, root, "Banner", {{0.0f, 1.0f}, {250, -30}, {468, 44}});
    auto* back = banner->addComponent<Image>(Color{0.08f, 0.10f, 0.14f, 0.88f});
    back->setRaycastTarget(false);
    Transform& t = banner->transform();
    Panel(engine, t, "Tag", {{0.0f, 0.5f}, {44, 0}, {80, 30}}, kAdTag)->setRaycastTarget(false);
    Label(engine, t, "TagText", tr("ads.tag_short"), 20, {{0.0f, 0.5f}, {44, 0}, {80, 30}}, kAdTagText);
    Label(engine, t, "txtBanner", tr("ads.banner"), 22, {{0.5f, 0.5f}, {40, 0}, {360, 40}});
    ads.objBanner = banner->ref();
}

// The template's build function. It fills every reference that awake later reads, and switches the
// layers off only after all three exist, since the loop dereferences each without a null test.
void BuildAdCanvas(GameObject& root) {
    Engine& engine = root.engine();
    root.addComponent<RectTransform>()->stretch();
    auto* canvas = root.addComponent<Canvas>();
    canvas->setSortingOrder(AdOverlays::kCanvasOrder);
    auto* ads = root.addComponent<AdOverlays>();
    ads->m_Canvas = canvas;
    BuildBanner(engine, root.transform(), *ads);
    BuildCard(engine, root.transform(), *ads);
    BuildVideo(engine, root.transform(), *ads);
    for (auto* obj : {ads->objVideo.get(), ads->objCard.get(), ads->objBanner.get()}) obj->setActive(false);
}

}  // namespace

// Only the first instance passes the claim; a later one returns before it registers or adds
// listeners. The listeners hold a Ref and test it on each call, because onDestroy does not remove
// the scene listener, which could otherwise reach a destroyed component.
void AdOverlays::awake() {
    if (!claimPersistentInstanceImpl(AdScreen::Current() == nullptr, *this)) return;
    AdScreen::Register(this);
    Ref<AdOverlays> self(this);
    if (Button* b = buCloseVideo.get())
        b->onClick().addListener([self] {
            if (AdOverlays* a = self.get()) a->CloseVideo();
        });
    if (Button* b = buCloseCard.get())
        b->onClick().addListener([self] {
            if (AdOverlays* a = self.get()) a->CloseCard();
        });
    // A battle that loads under a showing ad starts paused too.
    engine().scenes().addLoadedListener([self](const std::string&) {
        if (AdOverlays* a = self.get(); a && a->IsShowing()) TheEventManager::PostGameEvent_OnShowPopup();
    });
}

void AdOverlays::onDestroy() {
    AdScreen::Unregister(this);
}

// The banner does not count: it neither pauses the battle nor needs closing.
bool AdOverlays::IsShowing() const {
    const GameObject* video = objVideo.get();
    const GameObject* card = objCard.get();
    return (video && video->activeSelf()) || (card && card->activeSelf());
}

// Asks for the video first, so with both layers open its button is the one returned. Gives null
// when neither shows.
Button* AdOverlays::CloseButton() const {
    if (const GameObject* video = objVideo.get(); video && video->activeSelf()) return buCloseVideo.get();
    if (const GameObject* card = objCard.get(); card && card->activeSelf()) return buCloseCard.get();
    return nullptr;
}

// Draws the ads through the same camera as the popup canvas. It runs every update because that
// camera can change, and again before a layer is shown so the first picture does not wait for an
// update. Without a UI manager or popup canvas the present camera stays.
void AdOverlays::FollowPopupCamera() {
    TheUiManager* ui = TheUiManager::Instance.get();
    Canvas* popups = ui ? ui->m_CanvasOfPopup.get() : nullptr;
    if (Canvas* canvas = m_Canvas.get(); canvas && popups && canvas->camera() != popups->camera())
        canvas->setCamera(popups->camera());
}

// Posts the events for a popup opening or closing. The early returns in the show and close methods
// matter here: they keep a refused show or a repeated close from posting an unpaired event.
void AdOverlays::PauseBattle(bool paused) {
    if (paused)
        TheEventManager::PostGameEvent_OnShowPopup();
    else
        TheEventManager::PostGameEvent_OnHidePopup();
}

// Derived from the start time on each call, not summed over frames, so a slow frame loses nothing.
// A 5-second video begun 3.2 seconds ago gives 1.8. Past the end it stays at 0, and completion
// fixes it there.
float AdOverlays::SecondsLeft() const {
    if (bComplete) return 0.0f;
    const double left = fVideoSeconds - (time().realtimeAsDouble() - dVideoStart);
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

void AdOverlays::update() {
    FollowPopupCamera();
    GameObject* video = objVideo.get();
    if (!video || !video->activeSelf() || bComplete) return;
    if (SecondsLeft() <= 0.0f) {
        // Set before the callback and the redraw: it makes later updates return early, so
        // onComplete runs once per video, and it switches ShowCountdown to the finished texts. The
        // layer stays open until the close button is pressed.
        bComplete = true;
        ShowCountdown();
        if (video_.onComplete) video_.onComplete();
        return;
    }
    ShowCountdown();
}

// Redraws the whole video state from SecondsLeft and bComplete, so it can be called at any moment
// while the video shows.
void AdOverlays::ShowCountdown() {
    const float left = SecondsLeft();
    // Rounded up, so 1.8 seconds read as "2" and "0" does not appear while time remains.
    if (Text* t = txtCountdown.get())
        t->setText(bComplete ? "OK" : std::to_string(static_cast<int>(std::ceil(left))));
    if (Text* t = txtVideoHint.get()) t->setText(bComplete ? tr("ads.reward_done") : tr("ads.reward_in"));
    if (Text* t = txtVideoEarly.get()) t->setText(bComplete ? tr("ads.can_close") : tr("ads.early"));
    // With 1.8 of 5 seconds left the fill is 1 - 0.36 = 0.64. A length of zero counts as full,
    // which avoids dividing by it.
    if (Image* bar = imaProgress.get())
        bar->setFillAmount(fVideoSeconds > 0.0f ? 1.0f - left / fVideoSeconds : 1.0f);
    if (Button* close = buCloseVideo.get())
        if (auto* image = close->gameObject().getComponent<Image>())
            image->setColor(bComplete ? kAdCloseDone : kAdCloseIdle);
}

// Starts a video, or refuses it when one is already open. A refused caller gets onClose alone,
// without onShow or onComplete, and the running video keeps its own events.
void AdOverlays::PlayVideo(const std::string& network, float seconds, VideoEvents events) {
    GameObject* video = objVideo.get();
    if (!video || video->activeSelf()) {
        // One video at a time: a second one is closed unseen.
        if (events.onClose) events.onClose();
        return;
    }
    FollowPopupCamera();
    video_ = std::move(events);
    // A negative length becomes 0; such a video completes on the next update, not inside this
    // call.
    fVideoSeconds = seconds > 0.0f ? seconds : 0.0f;
    dVideoStart = time().realtimeAsDouble();
    bComplete = false;
    if (Text* t = txtVideoNetwork.get()) t->setText(tr("ads.video_network", network));
    video->setActive(true);
    ShowCountdown();
    PauseBattle(true);
    nock::logLine("ads screen: video of " + network + ", " + std::to_string(fVideoSeconds) + " s");
    // Called last, when the layer is active and the countdown is set, so the callback already
    // finds IsShowing true.
    if (video_.onShow) video_.onShow();
}

// Also works before the countdown ends; onComplete is then not called and the caller hears only
// onClose.
void AdOverlays::CloseVideo() {
    GameObject* video = objVideo.get();
    if (!video || !video->activeSelf()) return;
    video->setActive(false);
    // The events are moved out and the member emptied before onClose runs. The callback may start
    // the next video, whose events would be lost if video_ were cleared afterwards.
    VideoEvents events = std::move(video_);
    video_ = {};
    PauseBattle(false);
    if (events.onClose) events.onClose();
}

// Follows PlayVideo's rules without a countdown: a second card while one is open is refused
// through onClose, and onShow comes after the card is active.
void AdOverlays::ShowCard(const std::string& network, std::function<void()> onShow,
                          std::function<void()> onClose) {
    GameObject* card = objCard.get();
    if (!card || card->activeSelf()) {
        if (onClose) onClose();
        return;
    }
    FollowPopupCamera();
    cardClose_ = std::move(onClose);
    if (Text* t = txtCardNetwork.get()) t->setText(tr("ads.card_network", network));
    card->setActive(true);
    PauseBattle(true);
    if (onShow) onShow();
}

void AdOverlays::CloseCard() {
    GameObject* card = objCard.get();
    if (!card || !card->activeSelf()) return;
    card->setActive(false);
    // Taken out first for the same reason as in CloseVideo: onClose may open another card, which
    // stores its own callback in cardClose_.
    std::function<void()> closed = std::move(cardClose_);
    cardClose_ = {};
    PauseBattle(false);
    if (closed) closed();
}

// Independent of the video and card: no callback is kept and no popup event is posted.
void AdOverlays::SetBanner(bool visible) {
    if (GameObject* banner = objBanner.get()) banner->setActive(visible);
}

GameObject* CreateAdOverlays(Engine& engine) {
    return engine.instantiate(Template{AdOverlays::kObjectName, BuildAdCanvas});
}
