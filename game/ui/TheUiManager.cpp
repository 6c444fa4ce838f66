/*
 * Shows and hides popups by using the popup's kind as an index into LIST_POP_UP, and changes
 * scenes in a coroutine that raises the loading cover, loads, waits and then clears the busy flag.
 * Delayed popups end in the same immediate ShowPopup as the others. The loops tell the loading
 * cover apart by ePopup while the lookups go by position, so the list's order and its kinds have
 * to agree. Fitting the camera, opening links and drafting the report mail don't touch that popup
 * state.
 */
#include "game/ui/TheUiManager.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/TheEventManager.h"
#include "game/data/TheDataManager.h"
#include "game/ui/Loading.h"
#include "game/ui/ReportMail.h"

using namespace nock;

namespace {

GameObject* findByName(Transform& t, std::string_view name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (Transform* ch : t.children())
        if (GameObject* found = findByName(*ch, name)) return found;
    return nullptr;
}

// Roots already marked for destruction are passed over, so a black camera on its way out does not
// keep CreateBackgroundCamera from making a new one.
GameObject* findObjectNamed(Engine& engine, std::string_view name) {
    for (GameObject* root : engine.roots())
        if (!root->isDestroyPending())
            if (GameObject* found = findByName(root->transform(), name)) return found;
    return nullptr;
}

}  // namespace

void TheUiManager::awake() {
    if (!claimPersistentInstance(Instance, *this)) return;
    // LIST_POP_UP must be filled before this runs: HideAll and the isShowing without a kind loop
    // up to this count, not up to the list's current size.
    iTotalPopup = static_cast<int>(LIST_POP_UP.size());
    TheDataManager::ReturnToMenu = [this] { LoadScene(SCENE::Menu); };
}

void TheUiManager::onDestroy() {
    // A duplicate that failed to claim the slot must leave the live instance's hook alone. The
    // owner clears the hook because its lambda holds this object's pointer.
    if (Instance.get() != this) return;
    TheDataManager::ReturnToMenu = nullptr;
    Instance.release(*this);
}

GameObject* TheUiManager::PopupObject(POP_UP kind) const {
    // A negative kind becomes a huge unsigned index, so the one upper bound check catches it too.
    auto index = static_cast<std::size_t>(kind);
    if (index >= LIST_POP_UP.size()) {
        logLine("TheUiManager: no popup at index " + std::to_string(index));
        return nullptr;
    }
    return LIST_POP_UP[index].objPopup.get();
}

void TheUiManager::ShowPopup(POP_UP kind) {
    GameObject* popup = PopupObject(kind);
    if (!popup) return;
    const bool wasActive = popup->activeSelf();
    popup->setActive(true);
    // A load asked for while the cover still fades out from the last one covers the screen again.
    if (kind == POP_UP::loading && wasActive)
        if (Loading* cover = popup->getComponent<Loading>()) cover->FadeIn();
    // The last popup shown is drawn on top.
    Transform& t = popup->transform();
    // When the cover itself is being shown it is already active here, so on an active canvas it
    // takes the second branch and goes last among all the parent's children.
    if (!isShowing(POP_UP::loading)) {
        t.setSiblingIndex(iTotalPopup - 1);
    } else if (Transform* parent = t.parent()) {
        t.setSiblingIndex(parent->childCount() - 1);
    }
    if (kind == POP_UP::loading) return;
    TheEventManager::PostGameEvent_OnShowPopup();
}

void TheUiManager::ShowPopup(POP_UP kind, float delay) {
    startCoroutine(IeShowPop(kind, delay));
}

Routine TheUiManager::IeShowPop(POP_UP kind, float delay) {
    logLine("poup 1");
    co_await WaitForSeconds{delay};
    logLine("poup 2");
    ShowPopup(kind);
}

void TheUiManager::HidePopup(POP_UP kind) {
    GameObject* popup = PopupObject(kind);
    if (!popup) return;
    popup->setActive(false);
    if (kind != POP_UP::loading) TheEventManager::PostGameEvent_OnHidePopup();
}

void TheUiManager::HideAll() {
    for (int i = 0; i < iTotalPopup; ++i) {
        const PopUp& p = LIST_POP_UP[static_cast<std::size_t>(i)];
        if (p.ePopup == POP_UP::loading) continue;
        if (GameObject* obj = p.objPopup.get()) obj->setActive(false);
    }
}

bool TheUiManager::isShowing(POP_UP kind) const {
    auto index = static_cast<std::size_t>(kind);
    if (index >= LIST_POP_UP.size()) return false;
    GameObject* obj = LIST_POP_UP[index].objPopup.get();
    return obj && obj->activeInHierarchy();
}

bool TheUiManager::isShowing() const {
    for (int i = 0; i < iTotalPopup; ++i) {
        const PopUp& p = LIST_POP_UP[static_cast<std::size_t>(i)];
        if (p.ePopup == POP_UP::loading) continue;
        if (GameObject* obj = p.objPopup.get(); obj && obj->activeInHierarchy()) return true;
    }
    return false;
}

void TheUiManager::LoadScene(SCENE scene) {
    // The flag stays set from here until the settle delay has passed, so a call made in between
    // returns before it can change CURRENT_SCENE.
    if (bLoadingScene) return;
    bLoadingScene = true;
    CURRENT_SCENE = scene;
    startCoroutine(IeLoadScene(scene));
}

Routine TheUiManager::IeLoadScene(SCENE scene) {
    ShowPopup(POP_UP::loading);
    // A time scale left by a pause would otherwise carry over into the new scene. Both waits count
    // real time and don't depend on it.
    time().setTimeScale(1.0f);
    co_await WaitForSecondsRealtime{kSceneSwapDelay};
    engine().scenes().load(toString(scene));
    co_await WaitForSecondsRealtime{kSceneSettleDelay};
    // Cleared before the stop below, which covers this coroutine as well; left set, the flag would
    // block later scene changes.
    bLoadingScene = false;
    // Popups still waiting for their delay belonged to the old scene.
    stopAllCoroutines();
}

void TheUiManager::LoadLink(const std::string& link) {
    if (UrlOpener* opener = engine().service<UrlOpener>()) opener->open(link);
}

std::string TheUiManager::ReportMailAddress() const {
    TheDataManager* data = TheDataManager::Instance.get();
    return data ? data->GAME_INFO.strEmailReport : std::string();
}

void TheUiManager::ReportEmail() {
    LoadLink(BuildReportMailto(ReportMailAddress(), kProductName, NOCK_VERSION));
}

std::string TheUiManager::BuildReportMailto(const std::string& address, const std::string& product,
                                            const std::string& version) {
    const std::string subject = product + "-v" + version + ": Bug Report";
    const std::string body = "Hi Tolvane, \n ...";
    return "mailto:" + address + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void TheUiManager::SetCameraForPopupCanvas(Camera* camera) {
    if (!camera) return;
    if (Canvas* canvas = m_CanvasOfPopup.get()) {
        canvas->setCamera(camera);
        canvas->setSortingOrder(kPopupCanvasOrder);
    }
    const ScreenSize screen = camera->screenSize();
    const float width = static_cast<float>(screen.w);
    const float height = static_cast<float>(screen.h);
    const float aspect = width / height;
    constexpr float kWide = 16.0f / 9.0f;
    if (aspect > kWide) {
        // On a 2400 by 1080 screen r is 1920 / 2400 = 0.8, so the viewport starts at x = 0.1 and
        // leaves a tenth of the width on each side.
        const float r = (height * 16.0f / 9.0f) / width;
        camera->setViewport({(1.0f - r) * 0.5f, 0.0f, r, 1.0f});
        CreateBackgroundCamera();
    } else if (aspect < kWide) {
        // On 1024 by 768 r is 576 / 768 = 0.75, so the viewport starts at y = 0.125 with bars
        // above and below.
        const float r = (width * 9.0f / 16.0f) / height;
        camera->setViewport({0.0f, (1.0f - r) * 0.5f, 1.0f, r});
        CreateBackgroundCamera();
    } else {
        camera->setViewport({0.0f, 0.0f, 1.0f, 1.0f});
    }
    // The window may be resized or go full screen later: the band follows it.
    camera->setFixedAspect(kWide);
}

void TheUiManager::CreateBackgroundCamera() {
    if (findObjectNamed(engine(), kBlackCameraName)) return;
    GameObject* obj = engine().createObject(kBlackCameraName);
    obj->transform().setPosition({0.0f, 0.0f});
    auto* cam = obj->addComponent<Camera>();
    // With an empty mask this camera draws no objects and only clears to black.
    cam->setCullingMask(0);
    cam->setClearMode(CameraClear::SolidColor);
    cam->setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    cam->setDepth(-3);
}

void TheUiManager::AutoUpdateListEnum() {
    for (std::size_t i = 0; i < LIST_POP_UP.size(); ++i)
        LIST_POP_UP[i].ePopup = static_cast<POP_UP>(static_cast<int>(i));
}
