#pragma once
// Reusable scene objects by kind. A copy is free while inactive; whoever takes one positions and
// activates it and deactivates it when done. A pool grows by one copy when all are busy.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"
#include "game/core/TheEnumManager.h"

namespace nock {
class Engine;
}

class TheObjectPoolingManager : public nock::Component {
  public:
    class PoolingObject {
      public:
        PoolingObject() = default;
        PoolingObject(TheEnumManager::POOL kind, nock::Template prefab, int initialCopies)
            : ePoollingObject(kind), objPrefab(std::move(prefab)), iTotalObject(initialCopies) {}

        TheEnumManager::POOL ePoollingObject = TheEnumManager::POOL::effect_explosion_yellow;
        nock::Template objPrefab;
        std::vector<nock::Ref<nock::GameObject>> LIST_POOL;  // in creation order; never shrinks
        int iTotalObject = 0;  // the initial count until Init, then the copies made

        // Makes the initial copies (needs the engine: the manager sets it before calling).
        void Init();
        // A free copy, still inactive; made when every copy is busy or gone.
        nock::GameObject* GetObject();

      private:
        friend class TheObjectPoolingManager;
        nock::GameObject* MakeCopy();
        nock::Engine* _engine = nullptr;
    };

    static inline nock::InstanceSlot<TheObjectPoolingManager> Instance;

    // Filled by the scene before the manager wakes; a deque so that pools handed out stay put
    // when CreateNewItemPool appends.
    std::deque<PoolingObject> LIST_POOLING_OBECJT;
    int iTotalObjectPooling = 0;

    void awake() override;

    // The first pool of the kind among the first iTotalObjectPooling entries, or nullptr.
    PoolingObject* GetObjectPooling(TheEnumManager::POOL _objectPooling);
    void CreateNewItemPool(TheEnumManager::POOL _pool, const nock::Template& _obj, int _number);
};
