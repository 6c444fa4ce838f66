#include "game/content/GameApp.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Background.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/ArtRaster.h"
#include "engine/render/RenderSystem.h"
#include "game/ads/AdsSettings.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/battle/replay/InstantReplay.h"
#include "game/content/DesktopHabits.h"
#include "game/content/ReplayExport.h"
#include "game/content/RunControl.h"
#include "game/content/ScreenPreview.h"
#include "game/content/ScriptHooks.h"
#include "game/content/TestScene.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/scenes/GameScenes.h"
#include "game/content/sound/SoundLibrary.h"
#include "game/data/DataFolder.h"
#include "game/data/GameAssets.h"
#include "game/data/Texts.h"
#include "game/ui/LanguageSwitch.h"

using namespace nock;

namespace {

// A headless script's last tap may be the quit button: give the game time to act on it.
constexpr double kScriptGraceSeconds = 10.0;

// The game's emblem is its icon, in the window and in the desktop's menus.
constexpr const char* kIconPicture = "ui/logo";

// The window or headless renderer, input (and --script), UI routing, links and screenshots.
PlatformOptions platformOptionsFor(const GameOptions& opts) {
    PlatformOptions p;
    p.headless = opts.headless;
    p.size = {opts.windowWidth, opts.windowHeight};
    p.fullscreen = opts.fullscreen;
    p.drawEveryFrame = opts.drawEveryFrame;
    p.renderer = parseRendererKind(opts.renderer).value_or(RendererKind::Automatic);
    p.scriptFile = opts.script;
    for (const ScreenshotAt& s : opts.screenshotAt) p.screenshotsAt.emplace_back(s.seconds, s.file);
    p.screenshotAtExit = opts.screenshot;
    p.quitAfterLastScreenshot = opts.headless && !opts.autoplay && !opts.quitAfter;
    if (p.quitAfterLastScreenshot) p.quitAfterScriptSeconds = kScriptGraceSeconds;
    return p;
}

}  // namespace

EngineConfig engineConfigFor(const GameOptions& opts) {
    EngineConfig cfg;
    cfg.seed = opts.seed ? *opts.seed : std::random_device{}();
    cfg.wallClock = !opts.headless;
    cfg.prefsFile = Preferences::defaultPath(opts.dataDir);
    return cfg;
}

const char* setUpGame(Engine& engine, const GameOptions& opts) {
    // --language holds for this run only; the stored setting stays as the player left it.
    language_switch::Use(texts::ParseLanguage(opts.language).value_or(texts::Stored(engine.prefs())));
    if (opts.quitAfter) {
        GameObject* ctl = engine.createObject("RunControl");
        ctl->dontDestroyOnLoad();
        ctl->addComponent<RunControl>(*opts.quitAfter);
    }
    AdsSettings& ads = AdsSettings::Active();
    if (opts.adSeconds) ads.fVideoSeconds = *opts.adSeconds;
    if (opts.adLoadSeconds) ads.fLoadSeconds = *opts.adLoadSeconds;
    if (!opts.preview.empty()) {
        GameObject* preview = engine.createObject("ScreenPreview");
        preview->dontDestroyOnLoad();
        preview->addComponent<ScreenPreview>(opts.preview);
    }
    if (opts.autoplay) {
        autoplay::AutoplayOptions bot;
        bot.mode = opts.mode;
        bot.level = opts.level;
        bot.battles = opts.battles.value_or(1);
        autoplay::InstallAutoplay(engine, bot);
    }
    InstallScriptHooks(engine);
    if (!opts.recordReplay.empty()) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("nock-replay-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        InstantReplay::SetRecordFile(opts.recordReplay, folder.string(), WriteReplayAnimation);
    }
    GameObject* habits = engine.createObject("DesktopHabits");
    habits->dontDestroyOnLoad();
    habits->addComponent<DesktopHabits>();
    if (!opts.scene.empty()) {
        registerTestScene(engine);
        engine.scenes().load(opts.scene);
        return kTestSceneName;
    }
    // The start-up scene makes the long-lived managers and opens the menu.
    RegisterGameScenes(engine);
    engine.scenes().load(kStartupScene);
    return kStartupScene;
}

int writeIcon(const std::string& path, int size) {
    const art::ArtLibrary library;
    std::string error;
    if (const auto logo = library.find(kIconPicture); logo && saveArtPng(*logo, size, path, error)) return 0;
    logLine("nock: " + (error.empty() ? std::string("no icon picture") : error));
    return 1;
}

int runGame(const GameOptions& opts) {
    // On the heap: in a browser run() hands the loop to the page and never returns, and the
    // stack it was called from is gone while the game runs.
    auto engine = std::make_unique<Engine>(engineConfigFor(opts));
    logLine(std::string("nock ") + NOCK_VERSION + (opts.headless ? " headless" : "") + ", seed " +
            std::to_string(engine->config().seed));
    logLine("assets: " + GameAssetsDir());
    std::string platformError;
    if (!installPlatform(*engine, platformOptionsFor(opts), platformError)) {
        logLine("nock: " + platformError);
        return 1;
    }
    const AudioDevice& audio = installAudio(*engine, opts.headless);
    // Sounds are made at the output's rate (nothing to resample), off the main thread, and kept
    // in the data folder's cache for the next start.
    Background& background = engine->setService(std::make_unique<Background>());
    engine->setService(std::make_unique<SoundSetup>(SoundSetup{
        audio.outputRate(), defaultDataFolder(opts.dataDir) / "cache", &background, !audio.silent()}));
    art::ensureArtRegistered(engine->resources());
    engine->service<RenderSystem>()->setWindowIcon(engine->resources().find<const VectorArt>(kIconPicture));
    setUpGame(*engine, opts);
    int code = engine->run();
    finishPlatform(*engine);
    return code;
}
