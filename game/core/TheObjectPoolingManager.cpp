/*
 * Fills each pool with inactive copies when the manager wakes and hands them out on request. A
 * caller looks up the pool by kind, takes a copy with GetObject and activates it, which is what
 * marks it as taken: until then the next GetObject returns the same one.
 */
#include "game/core/TheObjectPoolingManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/GameMath.h"

using nock::GameObject;

GameObject* TheObjectPoolingManager::PoolingObject::MakeCopy() {
    GameObject* copy = _engine->instantiate(objPrefab, GameMath::HIDING_POS, 0.0f);
    // Without this, a fresh copy could look busy to GetObject.
    copy->setActive(false);
    LIST_POOL.push_back(copy->ref());
    return copy;
}

void TheObjectPoolingManager::PoolingObject::Init() {
    LIST_POOL.clear();
    LIST_POOL.reserve(static_cast<std::size_t>(std::max(iTotalObject, 0)));
    for (int i = 0; i < iTotalObject; ++i) MakeCopy();
}

GameObject* TheObjectPoolingManager::PoolingObject::GetObject() {
    // The max keeps a negative count from turning into a huge size_t.
    const std::size_t n = std::min(LIST_POOL.size(), static_cast<std::size_t>(std::max(iTotalObject, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* copy = LIST_POOL[i].get();
        // Gone for good, or on its way out this tick: handing it out would lose the effect.
        if (!copy || copy->isDestroyPending()) continue;
        if (copy->activeInHierarchy()) continue;
        return copy;
    }
    GameObject* copy = MakeCopy();
    ++iTotalObject;
    return copy;
}

void TheObjectPoolingManager::awake() {
    Instance.claim(*this);
    iTotalObjectPooling = static_cast<int>(LIST_POOLING_OBECJT.size());
    for (PoolingObject& pool : LIST_POOLING_OBECJT) {
        // Must come before Init, since MakeCopy dereferences it.
        pool._engine = &engine();
        pool.Init();
    }
}

TheObjectPoolingManager::PoolingObject* TheObjectPoolingManager::GetObjectPooling(
    TheEnumManager::POOL _objectPooling) {
    const std::size_t n =
        std::min(LIST_POOLING_OBECJT.size(), static_cast<std::size_t>(std::max(iTotalObjectPooling, 0)));
    for (std::size_t i = 0; i < n; ++i)
        if (LIST_POOLING_OBECJT[i].ePoollingObject == _objectPooling) return &LIST_POOLING_OBECJT[i];
    return nullptr;
}

// A second pool of a kind already present is appended, but GetObjectPooling keeps returning the
// earlier one.
void TheObjectPoolingManager::CreateNewItemPool(TheEnumManager::POOL _pool, const nock::Template& _obj,
                                                int _number) {
    PoolingObject& pool = LIST_POOLING_OBECJT.emplace_back(_pool, _obj, _number);
    pool._engine = &engine();
    pool.Init();
    ++iTotalObjectPooling;
}
