#pragma once
// A floor button and the gate it opens: the record's first point places the button, the
// second the gate. The hero passes over the button; pressing it sinks the gate, which rises
// again after the configured delay. While pressed the cap is down and the lights are green.
#include "play/BaseElementNode.h"

namespace engine {
class Sprite;
}

class ButtonGateNode;

class ActiveButtonElementNode : public BaseElementNode {
  public:
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Presses the button unless the gate is already open; the button itself never blocks.
    bool eventBeginContact(bool heroOnGround) override;
    // The idle look: cap up, red lights. The gate calls it when it starts closing.
    void closed();
    // The gate rises and the button looks idle again.
    void reset() override;
    // The editor's pick: the button's rectangle selects the whole element, the gate's the gate alone.
    bool touchInElement(engine::Touch* touch) override;
    // The editor's drag: the whole element (the gate keeps its place in the block), or only the gate.
    using BaseElementNode::setPosition;
    void setPosition(const engine::Vec2& position) override;
    void update(float) override {}

    ButtonGateNode* getGate() const { return gate; }
    engine::Node* getButtonNode() const { return buttonNode; }
    engine::Node* getGateNode() const { return gateNode; }
    engine::Sprite* getLightSprite() const { return lightSprite; }
    engine::Sprite* getButtonSprite() const { return buttonSprite; }
    engine::Sprite* getRedLight() const { return redLight; }
    engine::Sprite* getRedReflex() const { return redReflex; }
    engine::Sprite* getGreenLight() const { return greenLight; }
    engine::Sprite* getGreenReflex() const { return greenReflex; }
    bool getMoveButton() const { return moveButton; }

  private:
    engine::Node* buttonNode = nullptr;
    engine::Node* gateNode = nullptr;
    engine::Sprite* lightSprite = nullptr;
    engine::Sprite* buttonSprite = nullptr;
    engine::Sprite* redLight = nullptr;
    engine::Sprite* redReflex = nullptr;
    engine::Sprite* greenLight = nullptr;
    engine::Sprite* greenReflex = nullptr;
    ButtonGateNode* gate = nullptr;
    bool moveButton = true;
};
