/*
 * Gives a test a wired engine before its body runs and clears TheEventManager on both sides of it,
 * so listeners do not pass from one test to the next. SetUp installs the services first, then
 * makes the data and sound objects, and builds the popup canvas last. The plain pointers it keeps
 * belong to the engine and are good only as long as the fixture. A derived fixture can install its
 * own services and then call this SetUp.
 */
#pragma once
// The game's popup canvas with the audio managers, a data manager holding the shipped game
// information, and a recording URL opener: what the small dialogs act on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/UrlOpener.h"
#include "game/audio/MusicManager.h"
#include "game/audio/TheSoundManager.h"
#include "game/content/art/ArtLibrary.h"
#include "game/content/scenes/PopupCanvas.h"
#include "game/data/TheDataManager.h"

namespace spine_test {

struct DialogWorld : ::testing::Test {
    void SetUp() override {
        TheEventManager::ClearAll();
        installAudio(engine, /*headless=*/true);
        art::ensureArtRegistered(engine.resources());
        // The engine owns the recorder; the cast keeps its real type at hand so tests can read
        // what was opened.
        opener = static_cast<nock::RecordingUrlOpener*>(
            &engine.setService<nock::UrlOpener>(std::make_unique<nock::RecordingUrlOpener>()));
        MakeDataManager();
        MakeAudio();
        ui = CreatePopupCanvas(engine)->getComponent<TheUiManager>();
    }
    void TearDown() override { TheEventManager::ClearAll(); }

    // Holds the game information only: its object stays inactive, so it never logs in.
    void MakeDataManager() {
        nock::GameObject* obj = engine.createObject("TheDataManager");
        obj->setActive(false);
        data = obj->addComponent<TheDataManager>();
        // Sets the shared instance by hand, since code that goes through Instance needs it even
        // though this object is inactive.
        TheDataManager::Instance.claim(*data);
        std::string error;
        auto info = InfoGame::LoadFile(InfoGame::DefaultPath(), &error);
        ASSERT_TRUE(info) << error;
        data->GAME_INFO = *info;
    }
    void MakeAudio() {
        nock::GameObject* obj = engine.createObject("audio");
        obj->addComponent<nock::AudioSource>();
        sound = obj->addComponent<TheSoundManager>();
        nock::GameObject* musicObj = engine.createObject("music");
        musicObj->addComponent<nock::AudioSource>()->setLoop(true);
        music = musicObj->addComponent<MusicManager>();
    }

    template <class Dialog>
    Dialog* DialogOf(POP_UP kind) {
        // Fetches the dialog without showing it. Dialog must be the component that sits on that
        // kind's popup object.
        return ui->LIST_POP_UP[static_cast<std::size_t>(kind)].objPopup->getComponent<Dialog>();
    }
    template <class Dialog>
    Dialog* Open(POP_UP kind) {
        ui->ShowPopup(kind);
        return DialogOf<Dialog>(kind);
    }
    const InfoGame& info() const { return data->GAME_INFO; }

    nock::Engine engine;
    nock::RecordingUrlOpener* opener = nullptr;
    TheDataManager* data = nullptr;
    TheSoundManager* sound = nullptr;
    MusicManager* music = nullptr;
    TheUiManager* ui = nullptr;
};

}  // namespace spine_test
