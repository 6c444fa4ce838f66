/*
 * Reads and writes the owned units directly in the player record, so no count is held here that
 * could go stale.
 */
#include "game/data/SupportData.h"

#include "game/data/PlayerRecordHost.h"

int SupportData::GetCurrentValue() const {
    const ThePlayerData::Support* entry = PlayerRecordHost::Record().GetSupport(eSupport);
    return entry ? entry->iValue : 0;
}

void SupportData::SetValue(int value) const {
    PlayerRecordHost::Record().SetSupport(eSupport, value);
    PlayerRecordHost::Save();
}
