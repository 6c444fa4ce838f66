#pragma once
// The daily check-in popup's component. It only holds the day; no screen counts check-ins yet,
// so it has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class CheckIn : public nock::Component {
  public:
    static inline nock::InstanceSlot<CheckIn> Instance;

    int iCurrentDay = 0;

    void awake() override { Instance.claim(*this); }
    void onDestroy() override { Instance.release(*this); }
};
