/*
 * Groups sprites expected to share one texture. Each addChild overload runs checkChild and then
 * hands over to the Node version with the same arguments; the check only logs, so a mismatched
 * child is added all the same.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, int capacity) {
    // A failed load arrives as a null texture, which init refuses.
    return createWithTexture(TextureCache::getInstance()->addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, int capacity) {
    return createWithInit<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture* texture, int capacity) {
    if (!texture || !Node::init()) return false;
    setRetained(_texture, texture);
    // Zero or a negative capacity falls back to 29.
    _capacity = capacity > 0 ? capacity : 29;
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (_texture) _texture->release();
}

void SpriteBatchNode::checkChild(Node* child) const {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log(LogLevel::Warning, "SpriteBatchNode: only sprites belong in a sprite batch");
    } else if (sprite->getTexture() && sprite->getTexture() != _texture) {
        log(LogLevel::Warning, "SpriteBatchNode: a sprite of another texture was added to the batch");
    }
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    checkChild(child);
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    checkChild(child);
    Node::addChild(child, localZOrder, name);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    checkChild(child);
    Node::addChild(child, localZOrder);
}

} // namespace engine
