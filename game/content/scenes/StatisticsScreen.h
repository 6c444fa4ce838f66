#pragma once
// The statistics tab's panel on the menu canvas (StatisticsPanel fills it).
namespace nock {
class Engine;
class GameObject;
class Transform;
}  // namespace nock

nock::GameObject* BuildStatisticsPanel(nock::Engine& engine, nock::Transform& canvas);
