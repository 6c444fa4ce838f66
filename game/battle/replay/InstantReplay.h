#pragma once
// The instant replay of the battle: records the field while the player's arrow flies and, after a
// kill, a headshot or a clash, offers the shot again (a button, or the R key): its recorded
// frames in slow motion with the camera following the arrow, while the battle stays paused.
//
// The replay draws copies of the recorded pictures on a layer of its own and lets the camera see
// only that layer, so the live field is left exactly as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/battle/replay/ShotRecorder.h"

namespace nock {
class Button;
class Camera;
class GameObject;
class SpriteRenderer;
class TextMesh;
}  // namespace nock

class Arrow;
class CharacterBase;

class InstantReplay : public nock::Component {
  public:
    static constexpr int kGhostLayer = 31;
    static constexpr float kSlowMotion = 0.35f;       // replay speed against real time
    static constexpr float kReplayHalfHeight = 4.4f;  // the camera closes in on the arrow
    static constexpr float kFollow = 0.12f;           // share of the way to the arrow per frame
    static constexpr float kFieldHalfWidth = 12.0f;
    static constexpr float kFieldHalfHeight = 6.75f;

    // Given the frames of a played replay (PNG files, in order) and the file to write.
    using Exporter = std::function<void(const std::vector<std::string>& frames, const std::string& file)>;
    // --record-replay: every replay is played once by itself and written to `file`.
    static void SetRecordFile(std::string file, std::string frameFolder, Exporter exporter);

    static inline nock::InstanceSlot<InstantReplay> Instance;

    nock::Ref<nock::Button> buReplay;        // shown while a replay is on offer
    nock::Ref<nock::GameObject> objPlaying;  // covers the screen while one plays (takes presses)

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

    bool Enabled() const;
    bool CanPlay() const;
    bool IsPlaying() const { return _playing; }
    void Play();
    void Stop();
    const ShotRecorder& Recorder() const { return _recorder; }

    void HandleNewArrow(Arrow* _arrow);
    void HandleDestroyArrow(Arrow* _arrow);
    void HandleHit(CharacterBase* _character, Arrow* _arrow);
    void HandleHeadshot(CharacterBase* _character, Arrow* _arrow);
    void HandleClash(Arrow* _arrow);
    void HandleShowPopup();

  private:
    struct Victim {
        nock::Ref<CharacterBase> fighter;
        ShotRecorder::Key arrow = 0;
    };
    struct CameraState {
        nock::Vec2 position;
        float halfHeight = 0.0f;
        std::uint32_t mask = 0;
    };

    void TrackNewShots();
    void CheckVictims();
    ReplayFramePtr CaptureFrame() const;
    void ShowFrame(const ReplayFrame& frame);
    void HideGhosts();
    void FollowArrow(nock::Vec2 focus, bool snap);
    void RefreshButton();
    void FinishExport();
    nock::Camera* SceneCamera() const;

    ShotRecorder _recorder;
    std::vector<nock::Ref<Arrow>> _newArrows;  // launched this tick; the owner is known by lateUpdate
    std::vector<nock::Ref<Arrow>> _tracked;
    std::vector<Victim> _victims;

    bool _playing = false;
    ReplayClip _clip;
    double _playhead = 0.0;  // in recorded ticks
    float _savedTimeScale = 1.0f;
    CameraState _savedCamera;
    nock::Ref<nock::Camera> _camera;
    nock::Ref<nock::GameObject> _ghostRoot;
    std::vector<nock::Ref<nock::SpriteRenderer>> _ghostSprites;
    std::vector<nock::Ref<nock::TextMesh>> _ghostTexts;
    std::uint64_t _offeredSerial = 0;  // the clip the button offers
    bool _offered = false;

    std::uint64_t _exportedSerial = 0;
    bool _exporting = false;
    std::vector<std::string> _exportFrames;
};
