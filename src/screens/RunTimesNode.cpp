/*
 * Builds the labels for this run's time and the best time, sets them side by side and sizes the
 * node to fit them, so that a parent can place or measure it as one piece.
 */
#include "screens/RunTimesNode.h"

#include "engine/render/Label.h"
#include "game/GameManager.h"
#include "screens/PopupParts.h"

#include <algorithm>
#include <vector>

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
    std::vector<Node*> texts;
    // A label that could not be made stays out of texts and is returned as null, so the other one
    // is centred alone.
    auto add = [&](const std::string& key, int frames) {
        Label* label = gm->getLabelTTF(gm->getLocalizedString(key) + " " + bestrun::formatTime(frames),
                                       popup::kFont, kTextSize);
        if (!label) return label;
        addChild(label);
        texts.push_back(label);
        return label;
    };
    runLabel = add("Time", times.frames);
    // The flag picks both the wording and the colour; the time shown is bestFrames either way.
    bestLabel = add(times.newBest ? "NewBest" : "BestTime", times.bestFrames);
    if (bestLabel && times.newBest) bestLabel->setColor(kNewBestColor);
    const float width = popup::placeSideBySide(texts, kGap);
    float height = 0;
    for (Node* text : texts)
        height = std::max(height, text->getContentSize().height);
    // The texts sit on the centre line; move them into the node's own box.
    for (Node* text : texts)
        text->setPosition(text->getPosition() + Vec2(width / 2, height / 2));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The row was centred on zero; after the shift it fills the box from 0 to width. In a row 200
    // wide, a centre at -50 ends up at 50.
    setContentSize(Size(width, height));
    return true;
}
