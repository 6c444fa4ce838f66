/*
 * Works in two modes, switched by _playing. In the live mode event handlers queue or mark shots,
 * and lateUpdate sorts the queues, feeds a copied frame to the recorder and offers a replay when
 * the recorder's clip serial moves. Play copies that clip, stops the time scale and turns the
 * camera to the ghost layer; update then draws blended frames with pooled ghost objects until the
 * clip ends or Stop is called, which puts camera and time back. With a record file set, update
 * also starts new clips by itself, requests a screenshot per frame and passes the list to the
 * exporter.
 */
#include "game/battle/replay/InstantReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "game/battle/Arrow.h"
#include "game/battle/CharacterBase.h"
#include "game/core/PlaySettings.h"
#include "game/core/TheEventManager.h"
#include "game/ui/TheUiManager.h"

using namespace nock;

namespace {

struct RecordTarget {
    std::string file;
    std::string frameFolder;
    InstantReplay::Exporter exporter;
};

// Held in a function-local static rather than in the component, so SetRecordFile can be called
// before an InstantReplay exists.
RecordTarget& Record() {
    static RecordTarget target;
    return target;
}

// The address serves only as an identity and is not turned back into a pointer, so a key may
// outlive its arrow.
ShotRecorder::Key KeyOf(const Arrow* arrow) {
    return reinterpret_cast<ShotRecorder::Key>(arrow);
}

bool Seen(std::uint32_t mask, int layer) {
    return (mask >> static_cast<std::uint32_t>(layer)) & 1u;
}

}  // namespace

void InstantReplay::SetRecordFile(std::string file, std::string frameFolder, Exporter exporter) {
    Record() = {std::move(file), std::move(frameFolder), std::move(exporter)};
}

void InstantReplay::awake() {
    Instance.claim(*this);
    GameObject* root = engine().createObject("ReplayGhosts");
    root->setLayer(kGhostLayer);
    _ghostRoot = root->ref();
    if (Button* b = buReplay.get()) {
        b->onClick().addListener([this] { Play(); });
        b->gameObject().setActive(false);
    }
    if (GameObject* cover = objPlaying.get()) cover->setActive(false);
}

void InstantReplay::onDestroy() {
    Instance.release(*this);
}

void InstantReplay::onEnable() {
    TheEventManager::OnNewArrow.add(this, &InstantReplay::HandleNewArrow);
    TheEventManager::OnDestroyArrow.add(this, &InstantReplay::HandleDestroyArrow);
    TheEventManager::OnWeaponHitBody.add(this, &InstantReplay::HandleHit);
    TheEventManager::OnWeaponHitHeadshot.add(this, &InstantReplay::HandleHeadshot);
    TheEventManager::OnArrowClash.add(this, &InstantReplay::HandleClash);
    TheEventManager::OnShowPopup.add(this, &InstantReplay::HandleShowPopup);
}

void InstantReplay::onDisable() {
    TheEventManager::OnNewArrow.remove(this, &InstantReplay::HandleNewArrow);
    TheEventManager::OnDestroyArrow.remove(this, &InstantReplay::HandleDestroyArrow);
    TheEventManager::OnWeaponHitBody.remove(this, &InstantReplay::HandleHit);
    TheEventManager::OnWeaponHitHeadshot.remove(this, &InstantReplay::HandleHeadshot);
    TheEventManager::OnArrowClash.remove(this, &InstantReplay::HandleClash);
    TheEventManager::OnShowPopup.remove(this, &InstantReplay::HandleShowPopup);
    // Without this, switching the component off during a replay would leave the time scale at 0
    // and the camera on the ghost layer.
    Stop();
}

// A record file turns recording on even when the player's setting is off.
bool InstantReplay::Enabled() const {
    return PlaySettings::Read(engine().prefs()).instantReplay || !Record().file.empty();
}

// ---------------------------------------------------------------- recording

void InstantReplay::HandleNewArrow(Arrow* _arrow) {
    if (_arrow && Enabled()) _newArrows.emplace_back(_arrow);
}

void InstantReplay::HandleDestroyArrow(Arrow* _arrow) {
    _recorder.End(KeyOf(_arrow));
}

void InstantReplay::HandleHit(CharacterBase* _character, Arrow* _arrow) {
    // Whether the hit killed shows once the fighter has taken it.
    if (_character && _arrow && _arrow->OwnerIsPlayer()) _victims.push_back({_character, KeyOf(_arrow)});
}

void InstantReplay::HandleHeadshot(CharacterBase* _character, Arrow* _arrow) {
    if (_character && _arrow && _arrow->OwnerIsPlayer()) _recorder.Mark(KeyOf(_arrow));
}

void InstantReplay::HandleClash(Arrow* _arrow) {
    // No owner check is needed: the recorder ignores a key that has no running shot, and only the
    // player's arrows are given one.
    _recorder.Mark(KeyOf(_arrow));
}

void InstantReplay::HandleShowPopup() {
    Stop();
}

void InstantReplay::TrackNewShots() {
    for (const Ref<Arrow>& ref : _newArrows) {
        Arrow* arrow = ref.get();
        if (!arrow || !arrow->OwnerIsPlayer()) continue;
        _recorder.Begin(KeyOf(arrow));
        // Drops dead references and the earlier entry of an arrow that is launched again, so each
        // arrow is listed once.
        std::erase_if(_tracked, [arrow](const Ref<Arrow>& r) { return !r || r.get() == arrow; });
        _tracked.push_back(ref);
        // The next shot is the last one now: the button offers nothing until a new clip.
        _offered = false;
    }
    _newArrows.clear();
}

void InstantReplay::CheckVictims() {
    for (const Victim& v : _victims)
        if (CharacterBase* fighter = v.fighter.get(); fighter && fighter->isDie()) _recorder.Mark(v.arrow);
    _victims.clear();
}

// Copies what the scene camera would draw: active, enabled sprites and non-empty texts on layers
// in its mask. Other kinds of drawable do not appear in a replay.
ReplayFramePtr InstantReplay::CaptureFrame() const {
    auto frame = std::make_shared<ReplayFrame>();
    RenderSystem* render = engine().service<RenderSystem>();
    Camera* cam = SceneCamera();
    // An empty frame rather than a null pointer, because playback dereferences each frame it is
    // given.
    if (!render) return frame;
    const std::uint32_t mask = cam ? cam->cullingMask() : ~0u;
    for (WorldDrawable* d : render->drawables()) {
        GameObject& obj = d->drawableObject();
        if (obj.layer() == kGhostLayer || !Seen(mask, obj.layer()) || !obj.activeInHierarchy()) continue;
        const auto key = reinterpret_cast<std::uintptr_t>(d);
        if (auto* s = dynamic_cast<SpriteRenderer*>(d)) {
            if (!s->enabled() || !s->sprite()) continue;
            frame->sprites.push_back({key, s->sprite(), PoseOf(obj.transform().localToWorld()), s->color(),
                                      s->sortingOrder(), s->flipX(), s->flipY()});
        } else if (auto* t = dynamic_cast<TextMesh*>(d)) {
            if (!t->enabled() || t->text().empty()) continue;
            frame->texts.push_back({key, t->text(), PoseOf(obj.transform().localToWorld()),
                                    t->characterSize(), t->color(), t->anchor(), t->sortingOrder()});
        }
    }
    return frame;
}

void InstantReplay::lateUpdate() {
    // During playback the camera's mask holds only the ghost layer, which CaptureFrame skips, so a
    // frame taken now would be empty. Arrows and victims reported meanwhile wait in their queues.
    if (_playing) return;
    // This order matters. A shot must have begun before CheckVictims can mark it, or a kill in the
    // launch tick would be lost; and marks must be set before Capture, which may finish the shot
    // and discard it if it is not notable.
    TrackNewShots();
    CheckVictims();
    if (_recorder.Recording()) {
        // Gives no position for an arrow that is gone or inactive, which the recorder takes as the
        // end of its flight.
        const auto where = [this](ShotRecorder::Key key) -> std::optional<Vec2> {
            for (const Ref<Arrow>& r : _tracked)
                if (Arrow* a = r.get(); a && KeyOf(a) == key && a->gameObject().activeInHierarchy())
                    return a->transform().position();
            return std::nullopt;
        };
        _recorder.Capture(CaptureFrame(), where);
    }
    // The serial changes once per finished clip, so a clip already watched, or withdrawn by a
    // newer shot, is not offered again.
    if (_recorder.ClipSerial() != _offeredSerial) {
        _offeredSerial = _recorder.ClipSerial();
        _offered = true;
    }
    RefreshButton();
}

// ---------------------------------------------------------------- playback

Camera* InstantReplay::SceneCamera() const {
    if (Camera* cam = _camera.get()) return cam;
    RenderSystem* render = engine().service<RenderSystem>();
    return render ? render->mainCamera() : nullptr;
}

// The button, the R key and the automatic export share this test, and Play repeats it, so callers
// need not check first.
bool InstantReplay::CanPlay() const {
    if (_playing || !_offered || !_recorder.LastClip() || !Enabled()) return false;
    const TheUiManager* ui = TheUiManager::Instance.get();
    return !(ui && ui->isShowing());
}

void InstantReplay::RefreshButton() {
    if (Button* b = buReplay.get()) {
        const bool show = CanPlay();
        if (b->gameObject().activeSelf() != show) b->gameObject().setActive(show);
    }
}

void InstantReplay::update() {
    if (!_playing) {
        Input* input = engine().service<Input>();
        if (input && input->keyPressed(Key::R) && CanPlay()) Play();
        // Stays due while CanPlay refuses, for instance under a popup, and is tried again on the
        // next update. Noting the serial before Play means a clip starts by itself only once.
        const bool exportDue = !Record().file.empty() && _recorder.ClipSerial() != _exportedSerial;
        if (exportDue && CanPlay()) {
            _exportedSerial = _recorder.ClipSerial();
            _exporting = true;
            _exportFrames.clear();
            Play();
        }
        return;
    }
    Input* input = engine().service<Input>();
    if (input && input->keyPressed(Key::R)) {
        // R also ends a replay early; an export then gets the frames requested so far.
        Stop();
        return;
    }
    const auto last = static_cast<double>(_clip.frames.size() - 1);
    // Checked before indexing, since the code below reads i + 1. With 90 frames last is 89: a
    // playhead of 88.4 blends frames 88 and 89 at t = 0.4, and 89 or more stops.
    if (_playhead >= last) {
        Stop();
        return;
    }
    const auto i = static_cast<std::size_t>(_playhead);
    const auto t = static_cast<float>(_playhead - static_cast<double>(i));
    ShowFrame(BlendFrames(*_clip.frames[i], *_clip.frames[i + 1], t));
    // On the first frame the camera jumps to the arrow instead of gliding over from its place in
    // the battle.
    FollowArrow(Vec2::lerp(_clip.focus[i], _clip.focus[i + 1], t), _playhead == 0.0);
    if (_exporting) {
        if (RenderSystem* render = engine().service<RenderSystem>()) {
            char name[32];
            // Four padded digits, from replay_0000.png on, keep the names in playing order when
            // sorted.
            std::snprintf(name, sizeof name, "/replay_%04zu.png", _exportFrames.size());
            _exportFrames.push_back(Record().frameFolder + name);
            render->screenshots().addAt(time().realtimeAsDouble(), _exportFrames.back());
        }
        _playhead += 1.0;  // every recorded tick once: the file plays at half speed
    } else {
        // Unscaled time, because Play has set the time scale to 0. At 60 * 0.35 = 21 ticks a
        // second, a clip of 90 frames lasts about 4.2 seconds.
        _playhead += static_cast<double>(time().unscaledDeltaTime()) * 60.0 * kSlowMotion;
    }
}

void InstantReplay::Play() {
    if (!CanPlay()) return;
    // Copies the list of shared frame pointers, not the frames themselves.
    _clip = *_recorder.LastClip();
    // Playback blends pairs of frames, so a single one cannot be shown. Leaving here, before time
    // or camera is touched, means there is nothing to undo.
    if (_clip.frames.size() < 2) return;
    _playing = true;
    _playhead = 0.0;
    _savedTimeScale = time().timeScale();
    time().setTimeScale(0.0f);
    if (Camera* cam = SceneCamera()) {
        _camera = cam;
        // Saved before the mask is changed; Stop restores exactly these three values.
        _savedCamera = {cam->transform().position(), cam->orthographicSize(), cam->cullingMask()};
        cam->setCullingMask(1u << kGhostLayer);
    }
    if (GameObject* cover = objPlaying.get()) cover->setActive(true);
    RefreshButton();
    logLine("replay: " + std::to_string(_clip.frames.size()) + " frames");
}

// Does nothing unless a replay is running, so onDisable and the popup handler can call it at any
// time.
void InstantReplay::Stop() {
    if (!_playing) return;
    _playing = false;
    _offered = false;  // seen: offered again only for the next shot worth it
    HideGhosts();
    if (Camera* cam = _camera.get()) {
        cam->transform().setPosition(_savedCamera.position);
        cam->setOrthographicSize(_savedCamera.halfHeight);
        cam->setCullingMask(_savedCamera.mask);
    }
    if (GameObject* cover = objPlaying.get()) cover->setActive(false);
    // A popup that opened meanwhile keeps the battle paused itself.
    const TheUiManager* ui = TheUiManager::Instance.get();
    if (!(ui && ui->isShowing())) time().setTimeScale(_savedTimeScale);
    RefreshButton();
    if (_exporting) FinishExport();
}

void InstantReplay::FinishExport() {
    _exporting = false;
    if (Record().exporter && !_exportFrames.empty()) Record().exporter(_exportFrames, Record().file);
}

void InstantReplay::FollowArrow(Vec2 focus, bool snap) {
    Camera* cam = _camera.get();
    if (!cam) return;
    const float halfHeight = kReplayHalfHeight;
    const float halfWidth = halfHeight * 16.0f / 9.0f;
    // Keeps the view inside the field. The half width is 4.4 * 16 / 9 = 7.82, so the centre stays
    // within 4.18 in x and 2.35 in y: a focus of (10, -5) becomes (4.18, -2.35). A half height
    // above 6.75 would cross the clamp bounds.
    const Vec2 target{std::clamp(focus.x, -kFieldHalfWidth + halfWidth, kFieldHalfWidth - halfWidth),
                      std::clamp(focus.y, -kFieldHalfHeight + halfHeight, kFieldHalfHeight - halfHeight)};
    const Vec2 from = snap ? target : cam->transform().position();
    cam->setOrthographicSize(halfHeight);
    // An export advances a whole tick per update, live playback about 0.35 at 60 updates a second,
    // so an export has fewer updates in which to catch up and takes the larger share.
    cam->transform().setPosition(Vec2::lerp(from, target, _exporting ? 0.25f : kFollow));
}

void InstantReplay::ShowFrame(const ReplayFrame& frame) {
    GameObject* root = _ghostRoot.get();
    if (!root) return;
    // The pools grow to the largest frame seen and do not shrink. If 40 sprites are followed by
    // 35, the last 5 ghosts are switched off below and kept for later.
    while (_ghostSprites.size() < frame.sprites.size()) {
        GameObject* obj = engine().createObject("GhostSprite", &root->transform());
        obj->setLayer(kGhostLayer);
        _ghostSprites.emplace_back(obj->addComponent<SpriteRenderer>());
    }
    while (_ghostTexts.size() < frame.texts.size()) {
        GameObject* obj = engine().createObject("GhostText", &root->transform());
        obj->setLayer(kGhostLayer);
        _ghostTexts.emplace_back(obj->addComponent<TextMesh>());
    }
    const auto place = [](Transform& t, const GhostPose& pose) {
        // World poses are written as local values, which is right only while the ghost root has no
        // offset, turn or scale of its own.
        t.setLocalPosition(pose.position);
        t.setLocalRotation(pose.rotation);
        t.setLocalScale(pose.scale);
    };
    for (std::size_t i = 0; i < _ghostSprites.size(); ++i) {
        SpriteRenderer* r = _ghostSprites[i].get();
        if (!r) continue;
        const bool used = i < frame.sprites.size();
        r->gameObject().setActive(used);
        if (!used) continue;
        const GhostSprite& g = frame.sprites[i];
        if (r->sprite() != g.sprite) r->setSprite(g.sprite);
        r->setColor(g.color);
        r->setSortingOrder(g.order);
        r->setFlipX(g.flipX);
        r->setFlipY(g.flipY);
        place(r->transform(), g.pose);
    }
    for (std::size_t i = 0; i < _ghostTexts.size(); ++i) {
        TextMesh* m = _ghostTexts[i].get();
        if (!m) continue;
        const bool used = i < frame.texts.size();
        m->gameObject().setActive(used);
        if (!used) continue;
        const GhostText& g = frame.texts[i];
        m->setText(g.text);
        m->setCharacterSize(g.size);
        m->setColor(g.color);
        m->setAnchor(g.anchor);
        m->setSortingOrder(g.order);
        place(m->transform(), g.pose);
    }
}

void InstantReplay::HideGhosts() {
    for (const Ref<SpriteRenderer>& r : _ghostSprites)
        if (SpriteRenderer* s = r.get()) s->gameObject().setActive(false);
    for (const Ref<TextMesh>& r : _ghostTexts)
        if (TextMesh* m = r.get()) m->gameObject().setActive(false);
}
