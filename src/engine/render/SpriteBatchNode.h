#pragma once
// A parent for many sprites of one texture. The renderer already joins consecutive quads of
// one texture into one draw, so the batch only names the texture and warns about children
// that use another one.
#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class Texture;

class SpriteBatchNode : public Node {
  public:
    // `capacity` is how many children are expected (default 29); it only reserves room.
    // Null when the image cannot be loaded.
    static SpriteBatchNode* create(const std::string& file, int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, int capacity = 29);
    bool init(Texture* texture, int capacity);

    Texture* getTexture() const { return _texture; }
    int getCapacity() const { return _capacity; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void addChild(Node* child, int localZOrder) override;

    SpriteBatchNode() = default;

  protected:
    ~SpriteBatchNode() override;

  private:
    void checkChild(Node* child) const;
    Texture* _texture = nullptr; // retained
    int _capacity = 0;
};

} // namespace engine
