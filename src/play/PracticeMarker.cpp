/*
 * Draws a flag with its origin at the foot of the pole and moves it to a checkpoint on request.
 * The node carries a fixed name, by which find gets it back from a layer's children, and it stays
 * hidden until placeAt shows it.
 */
#include "play/PracticeMarker.h"

#include "engine/actions/Action.h"
#include "game/GameManager.h"

using namespace engine;

namespace {
const char* const kName = "practiceMarker";
constexpr float kHeroHalf = 20; // the flag stands on the ground under the hero's centre

Color4F toColor(const Color3B& c, float alpha) {
    return Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}
} // namespace

PracticeMarker* PracticeMarker::create() {
    return createWithInit<PracticeMarker>();
}

PracticeMarker* PracticeMarker::find(Node* layer) {
    return layer ? dynamic_cast<PracticeMarker*>(layer->getChildByName(kName)) : nullptr;
}

bool PracticeMarker::init() {
    if (!DrawNode::init()) return false;
    setName(kName);
    const Color4F flag = toColor(GameManager::shared()->getColorTheme1(), 1);
    const Color4F pole(1, 1, 1, 0.9f);
    // Drawn upwards from the node's origin, which sits on the ground.
    drawSolidRect(Vec2(-2.5f, 0), Vec2(2.5f, kPoleHeight), pole);
    const Vec2 pennant[] = {Vec2(2.5f, kPoleHeight), Vec2(42, kPoleHeight - 15),
                            Vec2(2.5f, kPoleHeight - 30)};
    drawPolygon(pennant, 3, flag, 2, pole);
    drawDot(Vec2(0, kPoleHeight + 3), 5, pole);
    setVisible(false);
    return true;
}

void PracticeMarker::placeAt(const Vec2& heroAt, bool shown) {
    // A pop still running from the last placement would go on changing the scale.
    stopAllActions();
    setVisible(shown);
    setPosition(Vec2(heroAt.x, heroAt.y - kHeroHalf));
    if (!shown) return;
    // Starts at a tenth of its height, 7 of 70 units, and springs up to full size.
    setScale(1, 0.1f);
    runAction(EaseBackOut::create(ScaleTo::create(kPopTime, 1)));
}
