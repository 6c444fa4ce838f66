/*
 * Destroys the object of a component that lost its claim, or keeps the winner's root object across
 * scene loads.
 */
#include "engine/core/Singleton.h"

#include "engine/core/Engine.h"

namespace nock {

bool claimPersistentInstanceImpl(bool claimed, Component& self) {
    GameObject& obj = self.gameObject();
    if (!claimed) {
        obj.engine().destroy(&obj);
        return false;
    }
    obj.transform().root().gameObject().dontDestroyOnLoad();
    return true;
}

}  // namespace nock
