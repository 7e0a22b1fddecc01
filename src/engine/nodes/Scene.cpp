/*
 * Sets up scenes and layers as nodes the size of the Director's window whose middle anchor does
 * not shift them, and lets a scene own one optional system to step.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene::~Scene() = default;

Scene* Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::stepSystems(float dt) {
    if (_physics) _physics->step(dt);
}

void Scene::setPhysicsSystem(std::unique_ptr<SceneSystem> system) {
    // Destroys the previous system, if any; null leaves nothing to step.
    _physics = std::move(system);
}

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
