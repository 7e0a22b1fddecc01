/*
 * Paints a two-tone body with eyes onto a single DrawNode; later shapes cover earlier ones, so the
 * darker edge goes down first and the fill, 3 units smaller all round, leaves it showing as a rim.
 */
#include "play/HeroSkinFallback.h"

#include "engine/render/DrawNode.h"

using namespace engine;

Node* makeFallbackHeroSkin(bool square, const Color3B& color) {
    DrawNode* skin = DrawNode::create();
    skin->setContentSize(Size(30, 30));
    skin->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Color4F fill(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
    const Color4F edge(fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, 1.0f);
    if (square) {
        skin->drawSolidRect(Vec2(0, 0), Vec2(30, 30), edge);
        skin->drawSolidRect(Vec2(3, 3), Vec2(27, 27), fill);
    } else {
        skin->drawDot(Vec2(15, 15), 15, edge);
        skin->drawDot(Vec2(15, 15), 12, fill);
    }
    // Two eyes, so the fallback still reads as the hero and shows which way it rolls.
    const Color4F eye(1, 1, 1, 1), pupil(0.1f, 0.1f, 0.12f, 1);
    for (float x : {10.0f, 20.0f}) {
        skin->drawDot(Vec2(x, 18), 3.5f, eye);
        // The pupils sit one unit right of the eye centres, at 11 and 21.
        skin->drawDot(Vec2(x + 1, 18), 1.6f, pupil);
    }
    return skin;
}
