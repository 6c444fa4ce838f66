#pragma once
// The settings dialog: the music and sound switches, the community and store links, the bug
// report mail, the about box and the way back to the menu. Opened from the menu and the pause
// dialog.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/Texts.h"

namespace nock {
class Button;
}
class MoreSettings;

class Setting : public nock::Component {
  public:
    static constexpr TextKey kMusicOn{"settings.music_on"};
    static constexpr TextKey kMusicOff{"settings.music_off"};
    static constexpr TextKey kSoundOn{"settings.sound_on"};
    static constexpr TextKey kSoundOff{"settings.sound_off"};
    static constexpr nock::Color kMutedButton{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr nock::Color kMutedText{0.9f, 0.9f, 0.9f, 0.9f};

    nock::Ref<nock::Button> buBack, buMenu, buMusic, buSound, buFacebook, buLikeUs, buReport, buAbout,
        buMoregame;
    // The switch labels' colour while not muted.
    nock::Color m_ColorOfAudioText{1, 1, 1, 1};
    // "更多设置" and the page it opens (the player's own settings beyond the dialog's).
    nock::Ref<nock::Button> buMore;
    nock::Ref<MoreSettings> m_MoreSettings;

    void awake() override;
    void onEnable() override;
    // Shows the two switches as the audio managers stand.
    void Init();
    void SetButton(nock::Button* button);

  private:
    void TakeAudioTextColour();
};
