/*
 * Checks how the static event lists of TheEventManager deliver a post: in subscription order, once
 * per registration, to the handlers that were on the list when the post began. A test subscribes
 * an object together with one of its methods, calls the matching post function and compares what
 * the handlers wrote down with the expected sequence. The lists are shared by the whole process,
 * so the fixture empties them around its tests. Later tests cover the routing of posts and their
 * arguments, the log line of a support post, and removal through a different base pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/TheEventManager.h"

namespace {

using SUPPORT = TheEnumManager::SUPPORT;

// A listener that writes down which of its handlers ran, in order.
struct Listener {
    std::string name;
    // Not owned. The listeners of a test write into one vector, so the order between different
    // objects can be compared too.
    std::vector<std::string>* log;
    std::function<void()> onFirst;  // lets a handler change subscriptions mid-post

    void First() {
        log->push_back(name + ".First");
        if (onFirst) onFirst();
    }
    void Second() { log->push_back(name + ".Second"); }
};

// The lists refer to a and b by address, so TearDown empties them before the fixture and its
// listeners are destroyed. SetUp clears whatever ran earlier in the process may have left
// subscribed.
class EventBusTest : public ::testing::Test {
  protected:
    void SetUp() override { TheEventManager::ClearAll(); }
    void TearDown() override { TheEventManager::ClearAll(); }
    std::vector<std::string> calls;
    Listener a{"a", &calls, {}};
    Listener b{"b", &calls, {}};
};

TEST_F(EventBusTest, HandlersRunInSubscriptionOrderOncePerRegistration) {
    TheEventManager::OnGameWin.add(&b, &Listener::First);
    TheEventManager::OnGameWin.add(&a, &Listener::First);
    TheEventManager::OnGameWin.add(&b, &Listener::First);
    TheEventManager::PostGameEvent_OnGameWin();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.First", "a.First", "b.First"}));
}

TEST_F(EventBusTest, RemoveTakesTheMostRecentEqualRegistration) {
    TheEventManager::OnGameWin.add(&a, &Listener::First);
    TheEventManager::OnGameWin.add(&b, &Listener::First);
    TheEventManager::OnGameWin.add(&a, &Listener::First);
    // The list is a, b, a. Taking the last a leaves a, b; taking the first would leave b, a, so
    // the order below tells the two apart.
    TheEventManager::OnGameWin.remove(&a, &Listener::First);
    TheEventManager::PostGameEvent_OnGameWin();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First"}));
}

TEST_F(EventBusTest, TwiceAddedOnceRemovedIsStillCalledOnce) {
    TheEventManager::OnUpdateInfo.add(&a, &Listener::First);
    TheEventManager::OnUpdateInfo.add(&a, &Listener::First);
    TheEventManager::OnUpdateInfo.remove(&a, &Listener::First);
    TheEventManager::PostGameEvent_OnUpdateInfo();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First"}));
}

TEST_F(EventBusTest, IdentityIsObjectAndMethodTogether) {
    TheEventManager::OnGameOver.add(&a, &Listener::First);
    TheEventManager::OnGameOver.add(&a, &Listener::Second);
    TheEventManager::OnGameOver.add(&b, &Listener::First);
    TheEventManager::OnGameOver.remove(&a, &Listener::Second);  // not a.First, not b.First
    TheEventManager::OnGameOver.remove(&b, &Listener::Second);  // never registered: no effect
    TheEventManager::PostGameEvent_OnGameOver();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First"}));
}

// A post works through the handlers as they stood when it began. The callback of a takes b off
// during the first post, yet b still runs; the second post finds only a, and removing the absent b
// again has no effect. An object that is unsubscribed in the middle of a post must therefore be
// ready for one more call.
TEST_F(EventBusTest, HandlerRemovedDuringPostStillRunsInThatPostOnly) {
    a.onFirst = [&] { TheEventManager::OnShowPopup.remove(&b, &Listener::First); };
    TheEventManager::OnShowPopup.add(&a, &Listener::First);
    TheEventManager::OnShowPopup.add(&b, &Listener::First);
    TheEventManager::PostGameEvent_OnShowPopup();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First"}));
    calls.clear();
    TheEventManager::PostGameEvent_OnShowPopup();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First"}));
}

TEST_F(EventBusTest, HandlerAddedDuringPostWaitsForTheNextPost) {
    a.onFirst = [&] { TheEventManager::OnHidePopup.add(&b, &Listener::Second); };
    TheEventManager::OnHidePopup.add(&a, &Listener::First);
    TheEventManager::PostGameEvent_OnHidePopup();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First"}));
    calls.clear();
    // Without this the second post would run the callback again and leave two b.Second entries on
    // the list.
    a.onFirst = nullptr;
    TheEventManager::PostGameEvent_OnHidePopup();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.Second"}));
}

// The entry of a goes away while its own handler is running. Both entries of b must still be
// reached, neither skipped nor repeated, and the count shows that just those two remain.
TEST_F(EventBusTest, HandlerRemovingItselfDoesNotDisturbTheRestOfThePost) {
    a.onFirst = [&] { TheEventManager::OnLoadLevelDone.remove(&a, &Listener::First); };
    TheEventManager::OnLoadLevelDone.add(&a, &Listener::First);
    TheEventManager::OnLoadLevelDone.add(&b, &Listener::First);
    TheEventManager::OnLoadLevelDone.add(&b, &Listener::Second);
    TheEventManager::PostGameEvent_OnLoadLevelDone();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First", "b.Second"}));
    EXPECT_EQ(TheEventManager::OnLoadLevelDone.count(), 2u);
}

// Each post operation must reach its own event and no other.
struct GamePost {
    const char* name;
    TheEventManager::GameEvent* event;
    void (*post)();
};

TEST_F(EventBusTest, EveryGamePostReachesOnlyItsOwnEvent) {
    using M = TheEventManager;
    const std::vector<GamePost> posts = {
        {"OnPlayerShot", &M::OnPlayerShot, &M::PostGameEvent_OnPLayerShot},
        {"OnStartLevel", &M::OnStartLevel, &M::PostGameEvent_OnStartLevel},
        {"OnGameWin", &M::OnGameWin, &M::PostGameEvent_OnGameWin},
        {"OnGameOver", &M::OnGameOver, &M::PostGameEvent_OnGameOver},
        {"OnShowPopup", &M::OnShowPopup, &M::PostGameEvent_OnShowPopup},
        {"OnHidePopup", &M::OnHidePopup, &M::PostGameEvent_OnHidePopup},
        {"OnSoundOnOff", &M::OnSoundOnOff, &M::PostGameEvent_OnSoundOnOff},
        {"OnMusicOnOff", &M::OnMusicOnOff, &M::PostGameEvent_OnMusicOnOff},
        {"OnUpdateInfo", &M::OnUpdateInfo, &M::PostGameEvent_OnUpdateInfo},
        {"OnHighScore", &M::OnHighScore, &M::PostGameEvent_OnHighScore},
        {"OnChangeOutfit", &M::OnChangeOutfit, &M::PostGameEvent_OnChangeOutfit},
        {"OnHeadshot", &M::OnHeadshot, &M::PostGameEvent_OnHeadshot},
        {"OnUpdatePlayerHealth", &M::OnUpdatePlayerHealth, &M::PostGameEvent_OnUpdatePlayerHealth},
        {"OnX2Coin", &M::OnX2Coin, &M::PostGameEvent_OnX2Coin},
        {"OnLoadLevelDone", &M::OnLoadLevelDone, &M::PostGameEvent_OnLoadLevelDone},
        {"OnGetWeaponFromAds", &M::OnGetWeaponFromAds, &M::PostGameEvent_OnGetWeaponFromAds},
    };
    std::vector<Listener> listeners;
    // The bus is given the address of each listener, so the vector must not reallocate while it is
    // being filled; room for all sixteen rows is taken up front.
    listeners.reserve(posts.size());
    for (const GamePost& p : posts) {
        listeners.push_back(Listener{p.name, &calls, {}});
        p.event->add(&listeners.back(), &Listener::First);
    }
    // All listeners stay subscribed throughout. A post wired to the wrong event would write
    // another name, and one that reached two events would write two lines.
    for (const GamePost& p : posts) {
        calls.clear();
        p.post();
        EXPECT_EQ(calls, (std::vector<std::string>{std::string(p.name) + ".First"})) << p.name;
    }
}

// Stand-ins for the battle classes; the bus only ever sees their addresses.
struct HitListener {
    std::vector<std::string> got;
    void Hit(CharacterBase* c, Arrow* a) {
        // The pointers are only tested for null and stored, never followed, because the test
        // passes addresses with no real battle object behind them.
        got.push_back(c && a ? "hit" : "null");
        lastC = c;
        lastA = a;
    }
    void Char(CharacterBase* c) {
        lastC = c;
        got.push_back("char");
    }
    void Arr(Arrow* a) {
        lastA = a;
        got.push_back("arrow");
    }
    void Fire(Fireball* f) {
        lastF = f;
        got.push_back("fireball");
    }
    void Sup(SUPPORT s) { got.push_back(std::string(toString(s))); }
    CharacterBase* lastC = nullptr;
    Arrow* lastA = nullptr;
    Fireball* lastF = nullptr;
};

TEST_F(EventBusTest, ArgumentEventsPassTheirArgumentsToTheRightList) {
    using M = TheEventManager;
    HitListener hat, shield, head, body, die, born, newArrow, destroyArrow, fire, sup;
    M::OnWeaponHitHat.add(&hat, &HitListener::Hit);
    M::OnWeaponHitShield.add(&shield, &HitListener::Hit);
    M::OnWeaponHitHeadshot.add(&head, &HitListener::Hit);
    M::OnWeaponHitBody.add(&body, &HitListener::Hit);
    M::OnCharacterDie.add(&die, &HitListener::Char);
    M::OnCharacterBorn.add(&born, &HitListener::Char);
    M::OnNewArrow.add(&newArrow, &HitListener::Arr);
    M::OnDestroyArrow.add(&destroyArrow, &HitListener::Arr);
    M::OnFireballExplosion.add(&fire, &HitListener::Fire);
    M::OnActivedSupport.add(&sup, &HitListener::Sup);

    int c = 0, a = 0, f = 0;  // any distinct addresses stand for the objects
    auto* character = reinterpret_cast<CharacterBase*>(&c);
    auto* arrow = reinterpret_cast<Arrow*>(&a);
    auto* fireball = reinterpret_cast<Fireball*>(&f);
    // The hat, shield, born and newArrow events get no post and must stay empty, which shows that
    // events with the same argument types are not mixed up. The body hit is posted twice to show
    // that a repeated post is delivered again.
    M::PostEnemy_OnWeaponHitHeadshot(character, arrow);
    M::PostEnemy_OnWeaponHitBody(character, arrow);
    M::PostEnemy_OnWeaponHitBody(character, arrow);
    M::PostEnemy_OnCharacterDie(character);
    M::PostEvent_OnDestroyArrow(arrow);
    M::PostEvent_FireballExplosion(fireball);
    M::PostSupportEvent_OnActivedSupport(SUPPORT::more_hp);

    EXPECT_TRUE(hat.got.empty());
    EXPECT_TRUE(shield.got.empty());
    EXPECT_EQ(head.got, (std::vector<std::string>{"hit"}));
    EXPECT_EQ(body.got, (std::vector<std::string>{"hit", "hit"}));
    EXPECT_EQ(body.lastC, character);
    EXPECT_EQ(body.lastA, arrow);
    EXPECT_EQ(die.lastC, character);
    EXPECT_TRUE(born.got.empty());
    EXPECT_TRUE(newArrow.got.empty());
    EXPECT_EQ(destroyArrow.lastA, arrow);
    EXPECT_EQ(fire.lastF, fireball);
    EXPECT_EQ(sup.got, (std::vector<std::string>{"more_hp"}));
}

TEST_F(EventBusTest, SupportPostLogsTheSupportNameAfterTheHandlers) {
    // The handler's own line and the line from the bus land in one capture, so their order can be
    // compared.
    nock::LogCapture capture;
    struct Logger {
        void Sup(SUPPORT) { nock::logLine("handler"); }
    } logger;
    TheEventManager::OnActivedSupport.add(&logger, &Logger::Sup);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::freeze);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"handler", "POST SUPPORT: freeze"}));
}

TEST_F(EventBusTest, SupportPostLogsEvenWithoutListeners) {
    nock::LogCapture capture;
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::shield);
    TheEventManager::PostSupportEvent_OnActivedSupport(SUPPORT::supper_arrow);
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"POST SUPPORT: shield", "POST SUPPORT: supper_arrow"}));
}

// A listener whose handler lives in its second base: subscribing through one base's `this` and
// unsubscribing through the most-derived `this` must still meet.
struct Other {
    virtual ~Other() = default;
    // Other has contents of its own, so the two bases of Outfit cannot share an address, and in
    // the usual layout the Handlers part starts further in than the Outfit object.
    int padding = 0;
};
struct Handlers {
    virtual ~Handlers() = default;
    int calls = 0;
    void Handle() { ++calls; }
    void subscribe() { TheEventManager::OnChangeOutfit.add(this, &Handlers::Handle); }
};
struct Outfit : Other, Handlers {
    // Here the object is passed as an Outfit pointer, while subscribe passes a Handlers pointer.
    // Both must come down to the same object for the entry to be found.
    void unsubscribe() { TheEventManager::OnChangeOutfit.remove(this, &Outfit::Handle); }
};

TEST_F(EventBusTest, RegistrationMatchesWhicheverBaseThePointerCameThrough) {
    Outfit outfit;
    outfit.subscribe();
    outfit.unsubscribe();
    // If remove compared the addresses as passed, it would miss the entry: this post would call
    // the handler once and the count would stay at 1.
    TheEventManager::PostGameEvent_OnChangeOutfit();
    EXPECT_EQ(outfit.calls, 0);
    EXPECT_EQ(TheEventManager::OnChangeOutfit.count(), 0u);
}

}  // namespace
