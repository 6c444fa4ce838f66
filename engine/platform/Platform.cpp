/*
 * Registers the engine's services in an order that matters: the renderer comes first, because the
 * window, fonts and screenshots are set up through it, and input, UI routing, window behaviour and
 * the URL opener follow. A step that fails returns false at once and leaves the services
 * registered so far in the engine. Two small systems may be added last; they check after each
 * tick's late update whether the run should end. finishPlatform belongs after the last tick.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiEventSystem.h"

namespace nock {
namespace {

// Stops a headless run once its last timed screenshot has been written.
class ScreenshotQuit : public EngineSystem {
  public:
    explicit ScreenshotQuit(Engine& e) : engine_(e) {}
    // Shots are saved at the end of a tick, so this sees the last one gone on the next tick.
    void afterLateUpdate() override {
        // The service is used without a null check: installPlatform registers the RenderSystem
        // before it adds this system.
        if (!engine_.service<RenderSystem>()->screenshots().hasTimed()) engine_.quit(0);
    }

  private:
    Engine& engine_;
};

// Stops a headless run whose script has ended without the game quitting (a walk through the
// screens that lost its way would otherwise run for ever).
class ScriptEndQuit : public EngineSystem {
  public:
    ScriptEndQuit(Engine& e, double grace) : engine_(e), grace_(grace) {}
    void afterLateUpdate() override {
        Input* input = engine_.service<Input>();
        if (!input || !input->scriptFinished()) return;
        const double now = engine_.time().realtimeAsDouble();
        // The grace period counts from the first tick that finds the script finished. With a grace
        // of 2, first seen at 10.0, the run stops on the first tick at 12.0 or later.
        if (!endedAt_) endedAt_ = now;
        if (now - *endedAt_ < grace_) return;
        logLine("script: ended " + std::to_string(grace_) + " s ago and the game is still running; stopping");
        engine_.quit(0);
    }

  private:
    Engine& engine_;
    double grace_;
    std::optional<double> endedAt_;
};

}  // namespace

bool installPlatform(Engine& engine, const PlatformOptions& o, std::string& error) {
    auto& rs = engine.setService(std::make_unique<RenderSystem>(engine, o.size));
    rs.frameChange().setEnabled(!o.drawEveryFrame);
    if (!o.headless) {
        WindowOptions w;
        w.title = o.title;
        w.size = o.size;
        w.fullscreen = o.fullscreen;
        // Must come before openWindow, since SDL reads the renderer hints when it creates the
        // renderer.
        logLine(applyRenderer(o.renderer, probeRendererFacts()));
        if (!rs.openWindow(w, error)) return false;
    }
    std::optional<PointerScript> script;
    if (!o.scriptFile.empty()) {
        script = loadPointerScript(o.scriptFile, error);
        if (!script) return false;
    }
    bool scriptShoots =
        script && std::any_of(script->actions.begin(), script->actions.end(),
                              [](const ScriptAction& a) { return a.kind == ScriptAction::Kind::Shot; });
    // A headless run that takes no picture skips the font search, so it also works on a machine
    // without a suitable font.
    bool drawsText = !o.headless || !o.screenshotsAt.empty() || !o.screenshotAtExit.empty() || scriptShoots;
    if (o.requireFont && drawsText) {
        FontSearch search;
        search.setting = o.fontSetting;
        if (!rs.openFonts(search, error)) return false;
        logLine("font: " + rs.fonts().choice()->path + " (" + rs.fonts().choice()->source + ")");
    }
    for (const auto& [at, file] : o.screenshotsAt) rs.screenshots().addAt(at, file);
    if (!o.screenshotAtExit.empty()) {
        // With only an exit screenshot and nothing to end the run, the shot becomes a timed one at
        // 1.0 s. That makes hasTimed() true further down, so ScreenshotQuit is installed and stops
        // the run. With another shot at 3.0, the exit shot stays one and is left to
        // finishPlatform.
        bool endsBySelf = o.quitAfterLastScreenshot && o.screenshotsAt.empty();
        if (endsBySelf)
            rs.screenshots().addAt(1.0, o.screenshotAtExit);  // nothing else would end it
        else
            rs.screenshots().addAtExit(o.screenshotAtExit);
    }

    auto& input = engine.setService(std::make_unique<Input>(engine));
    // Moving the contents out leaves the optional engaged, so the test of script further down
    // still tells whether one was given.
    if (script) input.playScript(std::move(*script));
    engine.setService(std::make_unique<UiEventSystem>(engine));
    engine.setService(std::make_unique<DesktopWindow>(engine, o.fullscreen));
    // Both kinds are registered under the UrlOpener interface, so callers need not know which one
    // they get.
    if (o.recordUrls || o.headless)
        engine.setService<UrlOpener>(std::make_unique<RecordingUrlOpener>());
    else
        engine.setService<UrlOpener>(std::make_unique<SdlUrlOpener>());
    if (script && o.headless && o.quitAfterScriptSeconds > 0)
        engine.setService(std::make_unique<ScriptEndQuit>(engine, o.quitAfterScriptSeconds));
    if (o.quitAfterLastScreenshot && rs.screenshots().hasTimed())
        engine.setService(std::make_unique<ScreenshotQuit>(engine));
    return true;
}

void finishPlatform(Engine& engine) {
    RenderSystem* rs = engine.service<RenderSystem>();
    if (!rs) return;
    // Headless runs have no window target and skip this line, but still take their exit
    // screenshot.
    if (rs->target() && rs->target()->isWindow())
        logLine("frames: " + std::to_string(rs->framesDrawn()) + " drawn, " +
                std::to_string(rs->frameChange().framesKept()) + " kept as they were");
    rs->captureAtExit();
}

}  // namespace nock
