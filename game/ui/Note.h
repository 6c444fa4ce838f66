#pragma once
// The message note: tells of a shortage, a reward or a missing login, and confirms rewards.
//
//   TheUiManager::Instance->ShowPopup(TheUiManager::POP_UP::note);
//   Note::SetNote("continue_game");
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/core/NoteEnums.h"

namespace nock {
class Button;
class Text;
}  // namespace nock

class Note : public nock::Component {
  public:
    using NOTE = NoteEnums::NOTE;

    // The coins a free-coin video pays: a setting of the build (AdsSettings).
    static int FreeCoinAmount();

    static inline nock::InstanceSlot<Note> Instance;
    static inline std::string NOTE_CONTENT;
    // The note of a device that lost its account with every copy and starts afresh.
    static constexpr const char* kFreshStart = "fresh_start";

    nock::Ref<nock::Button> buBack, buDone;
    nock::Ref<nock::Text> txtContent;

    void awake() override;
    void onDestroy() override;
    static void SetNote(const std::string& id);
    // Opens the note popup (its dialog wakes with it) and sets the note.
    static void ShowNote(const std::string& id);
    void SetButton(nock::Button* button);

    // The text shown for an identifier; empty when it has none (the previous text stays).
    static std::string TextFor(const std::string& id);

  private:
    void Confirm(const std::string& id);
};
