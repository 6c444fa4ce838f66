// The wire format of the game server's bodies: key order, types, and what a login answer must
// hold to be taken.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/data/ServerMessages.h"
#include "game/data/ThePlayerData.h"

namespace {

// Whole bodies are compared as text, which fixes the key order, numbers without quotes, and an
// empty details that is still written as "".
TEST(ServerMessages, RequestBodiesKeepTheirKeyOrderAndTypes) {
    EXPECT_EQ((LoginUserEntity{1, 1, "u-1"}.ToJson()), R"({"channelId":1,"gameId":1,"uid":"u-1"})");
    EXPECT_EQ((GameActionEntity{"u-1", 7, ""}.ToJson()), R"({"uid":"u-1","type":7,"details":""})");
    EXPECT_EQ((AdActionEntity{"u-1", 3, "video"}.ToJson()), R"({"uid":"u-1","type":3,"adId":"video"})");
}

// gameinfo is JSON text inside a JSON string, so its quotes are escaped and a reader has to parse
// twice: first the body, then the string.
TEST(ServerMessages, UpdateBodyCarriesTheRecordTextAsAString) {
    ThePlayerData record;
    record.uid = "u-1";
    record.iCoin = 42;
    const std::string body = UpdateUserEntity{record.uid, record.ToJson()}.ToJson();
    // rfind with position 0 can match at the start alone, which makes this a "starts with" test.
    EXPECT_EQ(body.rfind(R"({"uid":"u-1","gameinfo":"{\"eGAME_MODE\":0,)", 0), 0u) << body;
    const auto parsed = nlohmann::json::parse(body);
    ASSERT_TRUE(parsed["gameinfo"].is_string());
    EXPECT_EQ(parsed["gameinfo"].get<std::string>(), record.ToJson());
    EXPECT_EQ(ThePlayerData::FromJson(parsed["gameinfo"].get<std::string>()), record);
}

// uid is a number in the answer, while the request bodies send it as a string.
TEST(ServerMessages, LoginAnswerRoundTripsWithANumericUid) {
    LoginUserRspEntity answer{200, "ok", LoginUserRspData{17, "", 1, 1, 0, R"({"iCoin":5})", "1.2.3.4"}};
    const std::string text = answer.ToJson();
    EXPECT_EQ(text, R"({"resultCode":200,"message":"ok","data":{"uid":17,"name":"","channelId":1,)"
                    R"("gameId":1,"status":0,"gameinfo":"{\"iCoin\":5}","regIp":"1.2.3.4"}})");
    const auto back = LoginUserRspEntity::FromJson(text);
    ASSERT_TRUE(back && back->data);
    EXPECT_EQ(back->data->uid, 17);
    EXPECT_EQ(back->data->gameinfo, R"({"iCoin":5})");
}

// An answer needs a resultCode that is a 32-bit integer, and a gameinfo that is a string if it is
// present. Other fields may have odd types or be missing.
TEST(ServerMessages, LoginAnswerIsReadOnlyForWhatTheGameUses) {
    struct Case {
        const char* name;
        const char* text;
        bool decoded;
        // False when data is missing or not an object. Such an answer is still decoded, with data
        // left empty.
        bool hasData;
        const char* gameinfo;
    };
    // 4294967496 is 2^32 + 200: cut to 32 bits it would read as 200, the code of the accepted
    // answers above it.
    const Case cases[] = {
        {"minimal", R"({"resultCode":200,"data":{"gameinfo":""}})", true, true, ""},
        {"no gameinfo reads as empty", R"({"resultCode":200,"data":{}})", true, true, ""},
        {"other fields of odd types are ignored",
         R"({"resultCode":200,"message":7,"data":{"uid":"x","name":1,"regIp":null,"gameinfo":"{}"}})", true,
         true, "{}"},
        {"unknown fields are ignored", R"({"resultCode":200,"extra":[1],"data":{"gameinfo":"{}","z":1}})",
         true, true, "{}"},
        {"data not an object", R"({"resultCode":200,"data":"x"})", true, false, ""},
        {"no data", R"({"resultCode":200})", true, false, ""},
        {"gameinfo not a string", R"({"resultCode":200,"data":{"gameinfo":{"iCoin":1}}})", false, false, ""},
        {"resultCode missing", R"({"data":{"gameinfo":""}})", false, false, ""},
        {"resultCode a string", R"({"resultCode":"200","data":{}})", false, false, ""},
        {"resultCode beyond 32 bits", R"({"resultCode":4294967496,"data":{}})", false, false, ""},
        {"not an object", R"([200])", false, false, ""},
        {"not json", "<html>", false, false, ""},
        {"empty", "", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = LoginUserRspEntity::FromJson(c.text);
        ASSERT_EQ(answer.has_value(), c.decoded);
        // A row that expects refusal ends here, as there is no answer to look into.
        if (!answer) continue;
        ASSERT_EQ(answer->data.has_value(), c.hasData);
        if (answer->data) {
            EXPECT_EQ(answer->data->gameinfo, c.gameinfo);
        }
    }
}

// The byte 0xff can't occur in UTF-8, and nlohmann's dump throws on such text by default. The body
// must carry the replacement character U+FFFD, whose three bytes are searched for here.
TEST(ServerMessages, BytesThatAreNotUtf8DoNotThrow) {
    const std::string body = GameActionEntity{"u", 5, std::string("level \xff")}.ToJson();
    EXPECT_NE(body.find("\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
