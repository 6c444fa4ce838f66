// The game's language at start: the stored setting, or --language for this run only (the
// setting stays as it was). Shown on the menu the start-up opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/content/GameApp.h"
#include "game/content/GameOptions.h"
#include "game/core/TheEventManager.h"
#include "game/data/DataFolder.h"
#include "game/data/HttpHelper.h"
#include "game/data/Texts.h"
#include "game/ui/LanguageSwitch.h"
#include "game/ui/MainCode_Menu.h"
#include "tests/server/TempDir.h"

namespace {

struct Start {
    const char* stored;  // the setting in the preferences ("" : none)
    const char* flag;    // --language ("" : not given)
    const char* loginNote;
    const char* level;
};

TEST(LanguageOption, TheFlagHoldsForTheRunAndTheSettingOtherwise) {
    const Start cases[] = {
        {"", "", "正在登录…", "等级 0"},
        {"en", "", "Logging in…", "Level 0"},
        {"zh", "en", "Logging in…", "Level 0"},
        {"en", "zh", "正在登录…", "等级 0"},
    };
    const std::string serverBefore = HttpHelper::baseUrl;
    for (const Start& c : cases) {
        nock::testing::TempDir dir;
        setPersistentDataPath(dir.path());
        HttpHelper::baseUrl = "http://127.0.0.1:9/game";  // no server: the menu waits for the login
        TheEventManager::ClearAll();
        GameOptions opts;
        opts.headless = true;
        opts.dataDir = dir.path().string();
        opts.language = c.flag;
        {
            nock::Engine engine(engineConfigFor(opts));
            if (*c.stored) engine.prefs().setString(texts::kPreferenceKey, c.stored);
            setUpGame(engine, opts);
            for (int i = 0; i < 5; ++i) engine.step();
            const MainCode_Menu* menu = MainCode_Menu::Instance.get();
            ASSERT_NE(menu, nullptr) << c.stored << "/" << c.flag;
            EXPECT_EQ(menu->txtLoginNote->text(), c.loginNote) << c.stored << "/" << c.flag;
            EXPECT_EQ(menu->txtCampaint_CurrentLevel->text(), c.level) << c.stored << "/" << c.flag;
            EXPECT_EQ(engine.prefs().getString(texts::kPreferenceKey), c.stored) << "the flag is not stored";
        }
        TheEventManager::ClearAll();
        language_switch::Use(Language::zh);
    }
    HttpHelper::baseUrl = serverBefore;
}

}  // namespace
