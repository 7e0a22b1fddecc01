#include "play/RunRecorder.h"

#include "play/HeroNode.h"

void RunRecorder::frame(const HeroNode* hero) {
    if (stopped || !hero) return;
    const engine::Node* look = hero->getHeroSprite();
    ghostpath::Sample s;
    s.x = hero->getPositionX();
    s.y = hero->getPositionY();
    s.rotation = look ? look->getRotation() : 0;
    s.visible = hero->isVisible() && (!look || look->isVisible());
    path.push_back(ghostpath::quantised(s));
}

void RunRecorder::press() {
    if (stopped) return;
    // A second press while one is held (a key and the mouse) jumps again: kept as a release and
    // a press in the same frame.
    if (held) taps.push_back(getFrames());
    taps.push_back(getFrames());
    held = true;
}

void RunRecorder::release() {
    if (stopped || !held) return;
    taps.push_back(getFrames());
    held = false;
}

BestRun RunRecorder::toRun(const std::string& key, int diamonds, const std::string& skin) const {
    BestRun run;
    run.key = key;
    run.diamonds = diamonds;
    // The step the level ended in is the last one sampled; a tape counts to it from 0.
    run.frames = path.empty() ? 0 : int(path.size()) - 1;
    run.skin = skin;
    run.taps = taps;
    // A tap still held at the finish ends with it, so the tape leaves nothing pressed.
    if (held) run.taps.push_back(uint32_t(run.frames));
    run.path = path;
    return run;
}
