#pragma once
// Counts one battle for the statistics: the player's shots, hits, headshots, kills by distance
// and deflected projectiles per weapon, and the score; hands them to the StatsKeeper when the
// battle scene closes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/StatsRecord.h"

class Arrow;
class CharacterBase;

class BattleStats : public nock::Component {
  public:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    const StatsRecord& Battle() const { return _battle; }

    void HandleNewArrow(Arrow* _arrow);
    void HandleHit(CharacterBase* _character, Arrow* _arrow);
    void HandleHeadshot(CharacterBase* _character, Arrow* _arrow);
    void HandleClash(Arrow* _arrow);
    void HandleEnd();

  private:
    struct Victim {
        nock::Ref<CharacterBase> fighter;
        int weapon = 0;
    };
    void Hit(CharacterBase* _character, Arrow* _arrow, bool _head);
    void Commit();

    StatsRecord _battle;
    std::vector<nock::Ref<Arrow>> _released;  // owners are known by lateUpdate
    std::vector<Victim> _victims;
    int _shots = 0;
    int _hits = 0;
    bool _committed = false;
};
