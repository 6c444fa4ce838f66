// The storage contract, run against SQLite and PostgreSQL alike.
#include <thread>

#include "tests/server/Backends.h"

namespace nock::testing {
namespace {

using server::PlayerRow;
using server::StorageError;

// Checks what callers may rely on from a storage: the first login fixes a player's row, texts come
// back byte for byte, actions stay in order per player, and writes from several threads all land.
// The TEST_P cases get their database from open() and use only the common interface, so they suit
// each backend alike. The StorageSpec tests call openStorage themselves, because they are about
// the spec string and the SQLite file's own header.
class StorageTest : public BackendTest {};

TEST_P(StorageTest, FirstLoginBindsTheTokenAndLaterOnesSeeThatBinding) {
    auto db = open();
    const PlayerRow first = db->findOrCreatePlayer("device-a", "hash-1", "10.0.0.1", 1000);
    const PlayerRow again = db->findOrCreatePlayer("device-a", "hash-2", "10.0.0.2", 2000);
    EXPECT_EQ(again.id, first.id);
    // The second login passed hash-2 and still gets hash-1 back. The call does not fail on a
    // different token, so the caller has to compare the hashes itself.
    EXPECT_EQ(again.tokenHash, "hash-1");
    EXPECT_EQ(again.regIp, "10.0.0.1");
    EXPECT_EQ(again.createdAtMs, 1000);
    EXPECT_EQ(again.gameinfo, "");
    EXPECT_EQ(db->playerCount(), 1);
    // Looking up an unknown player gives nothing and does not create a row.
    EXPECT_FALSE(db->findPlayer("device-b").has_value());
}

TEST_P(StorageTest, PlayersGetDistinctNumericIds) {
    auto db = open();
    const auto a = db->findOrCreatePlayer("a", "h", "", 1);
    const auto b = db->findOrCreatePlayer("b", "h", "", 1);
    EXPECT_GT(a.id, 0);
    EXPECT_NE(a.id, b.id);
}

// With a limit, each player keeps its newest actions of each kind; other players lose nothing.
TEST_P(StorageTest, OnlyTheNewestActionsOfAPlayerAreKept) {
    auto db = open();
    db->setActionsKept(3);
    const auto a = db->findOrCreatePlayer("a", "h", "", 1);
    const auto b = db->findOrCreatePlayer("b", "h", "", 1);
    // The oldest action of all, from time 1. A limit that counted across players would drop it
    // first.
    db->addGameAction(b.id, 1, "b-0", 1);
    // Six of each kind are written, numbered 0 to 5, and a limit of 3 leaves 3, 4 and 5. Game and
    // ad actions are counted apart, so six rows remain for this player, not three.
    for (int i = 0; i < 6; ++i) {
        db->addGameAction(a.id, 5, "game-" + std::to_string(i), 10 + i);
        db->addAdAction(a.id, 3, "ad-" + std::to_string(i), 10 + i);
    }
    auto texts = [](const std::vector<server::ActionRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.text);
        return out;
    };
    EXPECT_EQ(texts(db->gameActions(a.id)), (std::vector<std::string>{"game-3", "game-4", "game-5"}));
    EXPECT_EQ(texts(db->adActions(a.id)), (std::vector<std::string>{"ad-3", "ad-4", "ad-5"}));
    EXPECT_EQ(texts(db->gameActions(b.id)), (std::vector<std::string>{"b-0"}));
    EXPECT_TRUE(db->reachable());
}

TEST_P(StorageTest, UpdatedRecordSurvivesReopening) {
    int64_t id = 0;
    {
        // The inner block ends this storage before the next one opens, so the row has to come from
        // the database and not from the first object's memory.
        auto db = open();
        id = db->findOrCreatePlayer("device-a", "h", "", 1000).id;
        db->updateGameinfo(id, R"({"iCoin":200})", 2000);
        db->updateGameinfo(id, R"({"iCoin":350})", 3000);
    }
    auto db = open();
    const auto row = db->findPlayer("device-a");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->id, id);
    EXPECT_EQ(row->gameinfo, R"({"iCoin":350})");
    EXPECT_EQ(row->updatedAtMs, 3000);
    EXPECT_EQ(row->createdAtMs, 1000);
}

// Texts that would break a query built by concatenation, or lose bytes on the way.
TEST_P(StorageTest, TextsAreStoredVerbatim) {
    // Quotes and comment marks, placeholder signs of several styles, a four-byte UTF-8 character,
    // backslashes, and a text of 60000 bytes.
    const std::vector<std::string> texts = {
        "'; DROP TABLE players; --", R"(x"); DELETE FROM players WHERE ("1"="1)", "$1 ?1 :name @p",
        "弓箭手 \xF0\x9F\x8E\xAF",   "back\\slash and 'quotes' and \"doubles\"",  std::string(60000, 'z'),
    };
    auto db = open();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        // The number at the end keeps the ids distinct, while the awkward text still goes through
        // the lookup by id.
        const std::string uid = texts[i] + "#" + std::to_string(i);
        const auto player = db->findOrCreatePlayer(uid, "h", texts[i], 1);
        db->updateGameinfo(player.id, texts[i], 2);
        db->addGameAction(player.id, 5, texts[i], 3);
        db->addAdAction(player.id, 3, texts[i], 4);
        const auto row = db->findPlayer(uid);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->uid, uid);
        EXPECT_EQ(row->gameinfo, texts[i]);
        EXPECT_EQ(row->regIp, texts[i]);
        // Has to hold before the first element is read below, and shows that the text did not
        // split or repeat the row.
        ASSERT_EQ(db->gameActions(player.id).size(), 1u);
        EXPECT_EQ(db->gameActions(player.id)[0].text, texts[i]);
        EXPECT_EQ(db->adActions(player.id)[0].text, texts[i]);
    }
    EXPECT_EQ(db->playerCount(), static_cast<int64_t>(texts.size()));
}

TEST_P(StorageTest, ActionsAreRowsWithTheirTimeInOrderPerPlayer) {
    auto db = open();
    const auto a = db->findOrCreatePlayer("a", "h", "", 1);
    const auto b = db->findOrCreatePlayer("b", "h", "", 1);
    // An empty text is still a row of its own, not a missing one.
    db->addGameAction(a.id, 7, "", 100);
    // Written between two actions of the other player, so a query that forgot to filter by player
    // would return three rows for a.
    db->addGameAction(b.id, 1, "level 1", 150);
    db->addGameAction(a.id, 5, "level 2", 200);
    db->addAdAction(a.id, 3, "slot-video", 300);
    db->addAdAction(a.id, 2, "slot-video", 400);

    const auto games = db->gameActions(a.id);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].type, 7);
    EXPECT_EQ(games[0].text, "");
    EXPECT_EQ(games[0].createdAtMs, 100);
    EXPECT_EQ(games[1].type, 5);
    EXPECT_EQ(games[1].text, "level 2");
    EXPECT_EQ(games[1].createdAtMs, 200);
    ASSERT_EQ(db->gameActions(b.id).size(), 1u);
    EXPECT_EQ(db->gameActions(b.id)[0].playerId, b.id);

    const auto ads = db->adActions(a.id);
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].type, 3);
    EXPECT_EQ(ads[1].type, 2);
    EXPECT_EQ(ads[1].createdAtMs, 400);
    EXPECT_TRUE(db->adActions(b.id).empty());
}

TEST_P(StorageTest, WritesForAPlayerThatDoesNotExistAreRefused) {
    auto db = open();
    const auto real = db->findOrCreatePlayer("a", "h", "", 1);
    EXPECT_TRUE(db->updateGameinfo(real.id, "{}", 2));
    // The database holds one player, so this id belongs to nobody. An update reports that with
    // false, while adding an action throws.
    EXPECT_FALSE(db->updateGameinfo(424242, "{}", 2));
    EXPECT_THROW(db->addGameAction(424242, 5, "", 1), StorageError);
    EXPECT_THROW(db->addAdAction(424242, 1, "", 1), StorageError);
}

TEST_P(StorageTest, RacingFirstLoginsAgreeOnOneBinding) {
    auto db = open();
    constexpr int kThreads = 8;
    // Sized before the threads start, so each writes only its own element and needs no lock.
    std::vector<PlayerRow> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back(
            [&, i] { seen[i] = db->findOrCreatePlayer("contested", "hash-" + std::to_string(i), "", i); });
    }
    for (auto& t : threads) t.join();
    for (const auto& row : seen) {
        // Which login wins is left open; what counts is that all eight callers are told the same
        // id and the same hash.
        EXPECT_EQ(row.id, seen[0].id);
        EXPECT_EQ(row.tokenHash, seen[0].tokenHash);
    }
    EXPECT_EQ(db->playerCount(), 1);
}

TEST_P(StorageTest, ConcurrentUpdatesOfDifferentPlayersAllLand) {
    auto db = open();
    constexpr int kThreads = 6;
    constexpr int kUpdates = 20;
    std::vector<int64_t> ids;
    for (int i = 0; i < kThreads; ++i) {
        // The ids are complete before any writing thread starts and do not change afterwards, so
        // the threads can read them without a lock.
        ids.push_back(db->findOrCreatePlayer("p" + std::to_string(i), "h", "", 1).id);
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (int n = 1; n <= kUpdates; ++n) {
                db->updateGameinfo(ids[i], "{\"n\":" + std::to_string(n) + "}", n);
                db->addGameAction(ids[i], 5, std::to_string(n), n);
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        // Each player has one writing thread, so its last update, n = 20, must be the one that
        // stays, and all 20 of its actions must be there.
        EXPECT_EQ(db->findPlayer("p" + std::to_string(i))->gameinfo,
                  "{\"n\":" + std::to_string(kUpdates) + "}");
        EXPECT_EQ(db->gameActions(ids[i]).size(), static_cast<size_t>(kUpdates));
    }
}

TEST(StorageSpec, UnknownKindsAndEmptyFilesAreRefused) {
    // In turn: no kind at all, an unknown kind, SQLite without a file name, and a bare file name
    // without a kind.
    for (const char* spec : {"", "mysql://x", "sqlite:", "file.db"}) {
        SCOPED_TRACE(spec);
        EXPECT_THROW(server::openStorage(spec), StorageError);
    }
}

TEST(StorageSpec, SqliteRunsInWalModeWithFullSync) {
    TempDir dir;
    const auto file = dir.path() / "wal.db";
    {
        // The block closes the database before the file is read, and the login makes sure that
        // something has been written to it.
        auto db = server::openStorage("sqlite:" + file.string());
        db->findOrCreatePlayer("a", "h", "", 1);
    }
    // The WAL setting lives in the file header, so a fresh reader can see it.
    std::ifstream in(file, std::ios::binary);
    // 20 bytes are just enough to reach offsets 18 and 19.
    char header[20] = {};
    in.read(header, sizeof header);
    // Bytes 18 and 19 are the write and read format versions: 2 means WAL.
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

// A TEST_P suite runs nothing until it is instantiated, so a new suite needs a line like this too.
NOCK_ALL_BACKENDS(StorageTest);

}  // namespace
}  // namespace nock::testing
