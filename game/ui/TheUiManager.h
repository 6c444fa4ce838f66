#pragma once
// Owns every popup of the game and switches scenes behind the loading cover. Lives on the popup
// canvas, which survives scene loads, so the menu and the battle share the same popup objects.
//
//   TheUiManager::Instance->ShowPopup(TheUiManager::POP_UP::pause);
//   TheUiManager::Instance->ShowPopup(TheUiManager::POP_UP::victory, 1.0f);  // game time
//   TheUiManager::Instance->LoadScene(TheUiManager::SCENE::Gameplay);
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/core/UiManagerEnums.h"

namespace nock {
class Camera;
class Canvas;
class GameObject;
}  // namespace nock

// One popup: its kind and its root object (active means shown).
struct PopUp {
    TheUiManagerEnums::POP_UP ePopup = TheUiManagerEnums::POP_UP::setting;
    nock::Ref<nock::GameObject> objPopup;
};

class TheUiManager : public nock::Component {
  public:
    using POP_UP = TheUiManagerEnums::POP_UP;
    using SCENE = TheUiManagerEnums::SCENE;

    static constexpr const char* kBlackCameraName = "BlackCamera";
    static constexpr int kPopupCanvasOrder = 20000;
    static constexpr float kSceneSwapDelay = 0.25f;  // real seconds behind the cover
    static constexpr float kSceneSettleDelay = 0.1f;
    static constexpr const char* kProductName = "Nock";

    static inline nock::InstanceSlot<TheUiManager> Instance;

    // Set by the popup canvas builder. Entry i describes the popup whose kind has value i.
    nock::Ref<nock::Canvas> m_CanvasOfPopup;
    std::vector<PopUp> LIST_POP_UP;
    int iTotalPopup = 0;
    SCENE CURRENT_SCENE = SCENE::Menu;
    bool bLoadingScene = false;

    void awake() override;
    void onDestroy() override;

    void ShowPopup(POP_UP kind);
    // After `delay` seconds of game time: a paused game holds the wait.
    void ShowPopup(POP_UP kind, float delay);
    void HidePopup(POP_UP kind);
    // Every popup but the loading cover; posts nothing.
    void HideAll();
    bool isShowing(POP_UP kind) const;
    // Any popup other than the loading cover.
    bool isShowing() const;

    // Dropped (not queued) while another change runs.
    void LoadScene(SCENE scene);
    void LoadLink(const std::string& link);
    void ReportEmail();

    // Renders the popups through the scene's camera and fits it to a 16:9 viewport.
    void SetCameraForPopupCanvas(nock::Camera* camera);
    // The black camera that fills the bars around the 16:9 viewport; one per scene.
    void CreateBackgroundCamera();

    // Editor-time upkeep: each entry's kind becomes its index.
    void AutoUpdateListEnum();

    // The mail draft ReportEmail opens (subject and body percent-encoded).
    static std::string BuildReportMailto(const std::string& address, const std::string& product,
                                         const std::string& version);

  private:
    std::string ReportMailAddress() const;
    nock::GameObject* PopupObject(POP_UP kind) const;
    nock::Routine IeShowPop(POP_UP kind, float delay);
    nock::Routine IeLoadScene(SCENE scene);
};
