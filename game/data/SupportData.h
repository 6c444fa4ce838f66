#pragma once
// Catalog record of one battle support.
#include <string>

#include "game/core/TheEnumManager.h"

class SupportData {
  public:
    TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::supper_arrow;
    std::string sprIcon;
    std::string strName;
    std::string strContent;
    int iDefaultValue = 2;       // units a player who has none receives
    float fProccessTime = 0.0f;  // effect duration and button recharge, seconds
    int iPrice = 0;              // coins per unit

    // Units owned; 0 when the record has no entry (a record from the server may lack one).
    int GetCurrentValue() const;
    void SetValue(int value) const;  // writes the record, then saves
};
