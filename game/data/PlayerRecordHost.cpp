#include "game/data/PlayerRecordHost.h"

namespace {
PlayerRecordHost* gBound = nullptr;

ThePlayerData& standInRecord() {
    static ThePlayerData record;
    return record;
}
}  // namespace

PlayerRecordHost::~PlayerRecordHost() {
    // Another host may have been bound since; its binding must survive.
    if (gBound == this) gBound = nullptr;
}

void PlayerRecordHost::Bind(PlayerRecordHost* host) {
    gBound = host;
}

PlayerRecordHost* PlayerRecordHost::Bound() {
    return gBound;
}

ThePlayerData& PlayerRecordHost::Record() {
    return gBound ? gBound->PlayerRecord() : standInRecord();
}

void PlayerRecordHost::Save() {
    if (gBound) gBound->SaveDataPlayer();
}
