#pragma once
// The seam between the catalog / formulas and the player-data owner. `TheDataManager` implements
// this interface and binds itself when it becomes the Instance; the item records then read
// THE_DATA_PLAYER through Record() and save through Save(). Nothing else is needed from it, so the
// catalog does not depend on how logging in and saving work.
#include "game/core/GameMath.h"
#include "game/data/ThePlayerData.h"

class PlayerRecordHost {
  public:
    PlayerRecordHost() = default;
    PlayerRecordHost(const PlayerRecordHost&) = delete;
    PlayerRecordHost& operator=(const PlayerRecordHost&) = delete;
    virtual ~PlayerRecordHost();

    virtual ThePlayerData& PlayerRecord() = 0;  // THE_DATA_PLAYER
    virtual void SaveDataPlayer() = 0;

    // nullptr unbinds; a host that is destroyed while bound unbinds itself.
    static void Bind(PlayerRecordHost* host);
    static PlayerRecordHost* Bound();

    // The bound host's live record, or a new-record stand-in kept here while no host is bound.
    static ThePlayerData& Record();
    // The bound host's SaveDataPlayer; nothing while no host is bound.
    static void Save();

    // TheDataManager.isTest, kept with the formulas it switches.
    static inline bool& isTest = GameMath::isTest;
};
