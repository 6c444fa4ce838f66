#pragma once
// The smallest stand-in for the data manager: a live record and a count of saves.
#include "game/data/PlayerRecordHost.h"

struct FakeRecordHost : PlayerRecordHost {
    ThePlayerData record;
    int saves = 0;
    FakeRecordHost() { Bind(this); }
    ~FakeRecordHost() override { Bind(nullptr); }
    ThePlayerData& PlayerRecord() override { return record; }
    void SaveDataPlayer() override { ++saves; }
};
