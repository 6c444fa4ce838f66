#pragma once
// The game-over screen: continue the lost battle by a rewarded video (offered only while a video
// is ready and an enemy still stands), replay the level or go to the menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/UiManagerEnums.h"

namespace nock {
class Button;
class GameObject;
}  // namespace nock

class Gameover : public nock::Component {
  public:
    nock::Ref<nock::Button> buWatched, buMenu, buReplay;
    nock::Ref<nock::GameObject> objRevive;

    void awake() override;
    void onEnable() override;
    void SetButton(nock::Button* button);
    // Opens the note that confirms a continue.
    void ContinueGame();

  private:
    void Leave(TheUiManagerEnums::SCENE scene);
};
