#include "screens/RunTimesNode.h"

#include "engine/render/Label.h"
#include "game/GameManager.h"
#include "screens/PopupParts.h"

using namespace engine;

namespace {
constexpr Color3B kNewBestColor{255, 214, 64};
}

RunTimesNode* RunTimesNode::create(const bestrun::Times& times) {
    return createWithInit<RunTimesNode>(times);
}

bool RunTimesNode::init(const bestrun::Times& times) {
    if (!Node::init()) return false;
    setName("runTimes");
    GameManager* gm = GameManager::shared();
    auto add = [&](const std::string& key, int frames, float x) {
        Label* label = gm->getLabelTTF(gm->getLocalizedString(key) + " " + bestrun::formatTime(frames),
                                       popup::kFont, kTextSize);
        if (!label) return label;
        label->setPosition(Vec2(x, 0));
        addChild(label);
        return label;
    };
    runLabel = add("Time", times.frames, -kGap / 2);
    bestLabel = add(times.newBest ? "NewBest" : "BestTime", times.bestFrames, kGap / 2);
    if (bestLabel && times.newBest) bestLabel->setColor(kNewBestColor);
    return true;
}
