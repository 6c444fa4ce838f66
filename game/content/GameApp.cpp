#include "game/content/GameApp.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/RunControl.h"
#include "game/data/DataFolder.h"
#include "game/data/GameServerLink.h"
#include "game/data/TheDataManager.h"

using namespace nock;

namespace {

constexpr const char* kHeadlessScene = "Headless";

// A scene with nothing in it but a heartbeat: enough to drive the loop until the real scenes
// are registered.
void buildHeadlessScene(Engine& engine) { engine.createObject("HeadlessRoot"); }

}  // namespace

EngineConfig engineConfigFor(const GameOptions& opts) {
    EngineConfig cfg;
    cfg.seed = opts.seed ? *opts.seed : std::random_device{}();
    cfg.wallClock = !opts.headless;
    cfg.prefsFile = Preferences::defaultPath(opts.dataDir);
    return cfg;
}

const char* setUpGame(Engine& engine, const GameOptions& opts) {
    if (opts.quitAfter) {
        GameObject* ctl = engine.createObject("RunControl");
        ctl->dontDestroyOnLoad();
        ctl->addComponent<RunControl>(*opts.quitAfter);
    }
    engine.scenes().add(kHeadlessScene, buildHeadlessScene);
    engine.scenes().load(kHeadlessScene);
    return kHeadlessScene;
}

int runGame(const GameOptions& opts) {
    // Declared before the engine so it outlives it: the data manager's last save at quit still
    // reaches the embedded server.
    GameServerLink serverLink;
    serverLink.open(opts.server, defaultDataFolder(opts.dataDir));
    Engine engine(engineConfigFor(opts));
    logLine(std::string("nock ") + NOCK_VERSION + (opts.headless ? " headless" : "") +
            ", seed " + std::to_string(engine.config().seed));
    setUpGame(engine, opts);
    engine.createObject("TheDataManager")->addComponent<TheDataManager>();
    return engine.run();
}

