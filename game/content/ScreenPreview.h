#pragma once
// Opens one end screen or ad once the player has logged in (the board in the menu, the rest over
// a battle), so it can be looked at and saved with --screenshot-at: `nock --headless --preview victory`.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class ScreenPreview : public nock::Component {
  public:
    static const std::vector<std::string>& Names();  // victory, gameover, video, interstitial, video_reward

    explicit ScreenPreview(std::string name) : strName(std::move(name)) {}
    void update() override;

  private:
    void Open();

    std::string strName;
    double dReadyAt = -1.0;
    bool bDone = false;
    bool bBattleAsked = false;
};
