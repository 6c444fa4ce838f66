#pragma once
// Plugs the window (or the headless renderer), fonts, pointer input, UI routing and the URL
// opener into an Engine, as the game's start-up and the tests need them.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/RendererChoice.h"
#include "engine/render/CameraMath.h"

namespace nock {

class Engine;

struct PlatformOptions {
    bool headless = true;
    ScreenSize size{1280, 720};  // the window asked for, or the headless frame
    bool fullscreen = false;
    bool drawEveryFrame = false;  // also frames that look like the one shown (see FrameChange)
    RendererKind renderer = RendererKind::Automatic;  // the window's (see RendererChoice.h)
    std::string title = "Nock";
    std::string fontSetting;  // a font file from the settings; NOCK_FONT wins over it
    bool requireFont = true;  // a window, or headless with screenshots, needs the CJK font
    std::string scriptFile;   // --script
    std::vector<std::pair<double, std::string>> screenshotsAt;  // seconds of real time, file
    std::string screenshotAtExit;                               // --screenshot
    // Headless runs with nothing else to end them stop after their last timed screenshot.
    bool quitAfterLastScreenshot = false;
    // Headless runs with nothing else to end them stop this many seconds after their script has
    // played its last action (when the game has not quit by then); 0: never.
    double quitAfterScriptSeconds = 0;
    bool recordUrls = false;  // tests: a RecordingUrlOpener instead of the system's
};

// False with `error` for the player (no display: try --headless or Xvfb; no CJK font: which
// package or setting gives one; a bad script: the line).
bool installPlatform(Engine& engine, const PlatformOptions& options, std::string& error);

// At the end of a run: the --screenshot frame.
void finishPlatform(Engine& engine);

}  // namespace nock
