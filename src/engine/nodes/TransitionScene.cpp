/*
 * Carries out a scene change by being a scene itself and passing life-cycle calls on to the two
 * scenes it retains. onEnter() enters the incoming scene while the outgoing one has not yet
 * exited, a timed sequence switches which of them is drawn, and finish() hands the incoming scene
 * to the Director. onExit() and cleanup() read _finished to tell a completed change from one cut
 * short.
 */
#include "engine/nodes/TransitionScene.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"

#include <algorithm>

namespace engine {

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    if (_timeline) _timeline->release();
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming) {
        log(LogLevel::Error, "TransitionScene: no incoming scene");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (incoming == running) {
        log(LogLevel::Error, "TransitionScene: the incoming scene is already running");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = std::max(0.f, duration);
    setRetained(_inScene, incoming);
    // Null when no scene is running yet, which is why uses of _outScene are checked; _inScene is
    // set whenever this method succeeds.
    setRetained(_outScene, running);
    return true;
}

float TransitionScene::getProgress() const {
    // A zero duration has nothing to divide by, so progress jumps from 0 to 1 once the incoming
    // scene is shown or the transition has finished.
    if (_finished || _duration <= 0) return _finished || _incomingShown ? 1.f : 0.f;
    auto* timeline = static_cast<ActionInterval*>(_timeline);
    if (!timeline) return 0.f;
    return static_cast<float>(std::clamp(timeline->getElapsed() / _duration, 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher().setEnabled(false);
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    startEffect();
}

void TransitionScene::startEffect() {
    float half = _duration / 2;
    Sequence* timeline =
        Sequence::create(DelayTime::create(half), CallFunc::create([this] { showIncoming(); }),
                         DelayTime::create(_duration - half), CallFunc::create([this] { finish(); }));
    setRetained(_timeline, static_cast<Action*>(timeline));
    runAction(timeline);
}

void TransitionScene::showIncoming() {
    _incomingShown = true;
}

void TransitionScene::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    stopAllActions();
}

void TransitionScene::finish() {
    // Only the running transition hands over; one that was itself replaced stays put.
    if (_finished || Director::getInstance()->getRunningScene() != this) return;
    // Set before the hand-over because onExit() and cleanup() choose their branch by it.
    _finished = true;
    _incomingShown = true;
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher().setEnabled(true);
    if (_outScene) _outScene->onExit();
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
    } else {
        // Replaced before it finished: the incoming scene will not run after all.
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene) _outScene->cleanup();
    // A finished transition has handed the incoming scene over, so that scene's actions and
    // schedules must survive this cleanup.
    if (!_finished) _inScene->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The base visit is not called, so children added to the transition itself are not drawn here.
    drawScenes(renderer, parentTransform);
}

void TransitionScene::drawScenes(Renderer& renderer, const AffineTransform& parentTransform) {
    Scene* shown = _incomingShown ? _inScene : _outScene;
    if (shown) shown->visit(renderer, parentTransform);
}

} // namespace engine
