#pragma once
// The game-over screen: replay the level or go to the menu. Continuing by video comes with the
// rewarded videos; until then the continue element stays hidden.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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
};
