/*
 * Keeps scene builders by name and turns a load request into a pending name without running the
 * builder; a refused name leaves an earlier request standing.
 */
#include "engine/core/Scenes.h"

#include "engine/core/Log.h"

namespace nock {

void SceneManager::add(std::string name, Builder builder) {
    builders_.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::has(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

void SceneManager::load(std::string_view name) {
    if (!has(name)) {
        logLine("scene: no scene named " + std::string(name));
        return;
    }
    pending_ = name;
}

}  // namespace nock
