// Draw node shapes, motion streaks, clipping nodes, the fade transition and the text box.
#include "RenderFixtures.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/ClippingRectNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/EditBox.h"
#include "engine/render/LayerColor.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/TransitionFade.h"

using namespace engine;
using namespace korvo::test;

namespace {

using NodeKinds = RenderFixture;

// All shapes go into one node left at the origin, so its coordinates are the design coordinates
// that at() reads back. Probes inside a shape are paired with one just past its edge or in its
// hollow.
TEST_F(NodeKinds, DrawNodeShapesLandWhereTheyWereDrawn) {
    DrawNode* d = DrawNode::create();
    d->drawSolidRect({10, 10}, {50, 30}, Color4F(1, 0, 0, 1));
    // The width has to be set before the line and the outline. The line at x 100 then covers
    // 99..101, so the probe at 103 misses it.
    d->setLineWidth(2);
    d->drawLine({100, 10}, {100, 90}, Color4F(0, 1, 0, 1));
    d->drawRect({120, 120}, {180, 180}, Color4F(0, 0, 1, 1));
    // Radius 10 ends the dot at y 160, so the probe at 162 is just outside. Half-opaque white over
    // black gives about 128.
    d->drawDot({60, 150}, 10, Color4F(1, 1, 1, 0.5f));
    const Vec2 tri[3] = {{150, 20}, {190, 20}, {170, 60}};
    d->drawPolygon(tri, 3, Color4F(1, 1, 0, 1), 0, Color4F());
    target.drawNode(d);
    EXPECT_TRUE(near(at(30, 20), kRed));
    EXPECT_TRUE(near(at(55, 20), kBlack));
    EXPECT_TRUE(near(at(100, 50), kGreen));
    EXPECT_TRUE(near(at(103, 50), kBlack));
    EXPECT_TRUE(near(at(120.5f, 150), kBlue));               // outline
    EXPECT_TRUE(near(at(150, 150), kBlack));                 // hollow inside
    EXPECT_TRUE(near(at(60, 150), {128, 128, 128, 255}, 3)); // half-transparent white dot
    EXPECT_TRUE(near(at(60, 162), kBlack));
    EXPECT_TRUE(near(at(170, 30), {255, 255, 0, 255}));
    // Inside the triangle's bounding box but outside its slanted left edge, which at y 55 has
    // reached x 167.5.
    EXPECT_TRUE(near(at(152, 55), kBlack));

    d->setOpacity(0);
    target.drawNode(d);
    EXPECT_TRUE(near(at(30, 20), kBlack));
    // Full opacity comes back before clear(), so the blank picture that follows can only come from
    // the shapes being gone.
    d->setOpacity(255);
    d->clear();
    target.drawNode(d);
    EXPECT_EQ(litPixels(Rect(0, 0, 200, 200)), 0);
}

TEST_F(NodeKinds, MotionStreakTrailsBehindAndFadesAway) {
    Scene* scene = h.run(Scene::create());
    // The cast selects the overload that takes a texture; the last check of this test passes a
    // file name instead. At 60 frames a second the 0.3 s fade lasts 18 frames.
    MotionStreak* streak = MotionStreak::create(0.3f, 1, 6, Color3B::WHITE, static_cast<Texture*>(nullptr));
    scene->addChild(streak);
    h.step(3); // not placed yet: no ribbon from the origin
    EXPECT_EQ(streak->getPointCount(), 0);
    // Eleven placements, x 20 to 120, each followed by one frame. That is fewer than the 18 frames
    // of the fade, so every point is still alive when they are counted.
    for (int i = 0; i <= 10; ++i) {
        streak->setPosition(20 + 10 * float(i), 100);
        h.step();
    }
    EXPECT_EQ(streak->getPointCount(), 11);
    target.drawNode(scene);
    EXPECT_GT(at(118, 100).r, 200); // fresh at the head
    EXPECT_GT(at(40, 100).r, 20);   // older, fainter, still there
    EXPECT_LT(at(40, 100).r, at(110, 100).r);
    EXPECT_TRUE(near(at(80, 106), kBlack)); // 6 wide: y 97..103
    // Standing still adds nothing; after the fade time the ribbon is gone.
    h.step(20);
    // One point may remain under the resting node, but a single point has no length to draw, so
    // the strip below must be black.
    EXPECT_LE(streak->getPointCount(), 1);
    target.drawNode(scene);
    EXPECT_EQ(litPixels(Rect(0, 90, 200, 20)), 0);
    // A missing picture file must still give a usable streak, not null.
    EXPECT_NE(MotionStreak::create(0.3f, 1, 6, Color3B::WHITE, "no-such-tale.png"), nullptr);
}

// Both layers are larger than the clips, so each black probe within them is the work of a clip.
// The two clips overlap in x and y 70..120.
TEST_F(NodeKinds, ClippingNodesClipTheirChildrenAndNest) {
    ClippingRectNode* outer = ClippingRectNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(20, 20); // clip x 20..120, y 20..120
    outer->addChild(LayerColor::create(kRed, 200, 200));
    ClippingRectNode* inner = ClippingRectNode::create(Rect(50, 50, 100, 100)); // world 70..170
    inner->addChild(LayerColor::create(kGreen, 200, 200));
    outer->addChild(inner);
    target.drawNode(outer);
    EXPECT_TRUE(near(at(30, 30), kRed));
    EXPECT_TRUE(near(at(100, 100), kGreen)); // inside both
    EXPECT_TRUE(near(at(130, 100), kBlack)); // inside the inner clip only
    EXPECT_TRUE(near(at(130, 30), kBlack));
    // The same point turns red once the outer clip is off, which shows that the clip was what hid
    // it.
    outer->setClippingEnabled(false);
    target.drawNode(outer);
    EXPECT_TRUE(near(at(130, 30), kRed));
}

// The fade is itself the running scene until it finishes, then hands over to b. Each pass draws
// before it steps, so seen[i] is the picture after i further frames.
TEST_F(NodeKinds, FadeGoesThroughTheColourAndSwitchesAtTheMiddle) {
    Scene* a = Scene::create();
    a->addChild(LayerColor::create(kRed, 200, 200));
    h.run(a);
    Scene* b = Scene::create();
    b->addChild(LayerColor::create(kBlue, 200, 200));
    TransitionFade* fade = TransitionFade::create(0.5f, b); // 30 frames
    Director::getInstance()->replaceScene(fade);
    h.step();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), fade);
    std::vector<Color4B> seen;
    // Forty passes outlast the 30-frame fade, leaving the last ones to show b alone.
    for (int i = 0; i < 40; ++i) {
        target.drawRunningScene();
        seen.push_back(at(100, 100));
        h.step();
    }
    EXPECT_GT(seen[1].r, 200);          // barely covered at the start
    // The middle is near frame 15, so by index 13 only about a tenth of the red is left.
    EXPECT_LT(seen[13].r, 40);          // nearly all black before the middle
    EXPECT_LT(seen[16].b, 40);          // the incoming scene starts from black
    EXPECT_GT(seen[28].b, 200);         // and is almost fully shown at the end
    EXPECT_TRUE(near(seen[39], kBlue)); // then runs on its own
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
    // No blue at all in the first half: the incoming scene must not be drawn before the switch.
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(seen[i].b, 0) << i;
}

// Puts all callbacks into one list, so the test can check their order across different kinds of
// event.
class Recorder : public EditBoxDelegate {
  public:
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override { events.push_back("text:" + t); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

TEST_F(NodeKinds, EditBoxTakesTypingWhileFocused) {
    Scene* scene = h.run(Scene::create());
    std::string bg = writePng(solidSurface(30, 30, kWhite), "whiteRect.png");
    EditBox* box = EditBox::create({120, 30}, bg);
    ASSERT_NE(box, nullptr);
    box->setAnchorPoint({0, 0.5f});
    box->setPosition(20, 100); // x 20..140, y 85..115
    box->setPlaceHolder("enter name");
    box->setFontColor(Color3B(70, 70, 70));
    Recorder rec;
    box->setDelegate(&rec);
    std::vector<bool> inputSwitch;
    // The handler is static and captures a local by reference, so it must be removed before this
    // test returns.
    EditBox::setTextInputHandler([&](bool on) { inputSwitch.push_back(on); });
    scene->addChild(box);

    box->insertText("ignored"); // not focused yet
    EXPECT_EQ(box->getText(), "");
    h.tap({60, 100});
    h.step(2);
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(EditBox::getFocused(), box);
    box->insertText("W0");
    box->insertText("1\n\t"); // control characters are dropped
    box->insertText("ё");
    EXPECT_EQ(box->getText(), "W01ё");
    box->deleteBackward(); // a whole character, not one byte of it
    EXPECT_EQ(box->getText(), "W01");
    box->setMaxLength(4);
    box->insertText("LONG");
    // Three characters are already held, so only the first of the four typed fits the limit of 4.
    EXPECT_EQ(box->getText(), "W01L");

    h.tap({180, 180}); // elsewhere: editing ends
    h.step(2);
    EXPECT_FALSE(box->isEditing());
    // Keyboard input is switched on once and off once over the whole session, however much was
    // typed.
    EXPECT_EQ(inputSwitch, (std::vector<bool>{true, false}));
    EXPECT_EQ(rec.events.front(), "begin");
    EXPECT_EQ(rec.events.back(), "end");

    box->setText("");
    target.drawNode(scene); // the placeholder shows in the box
    EXPECT_GT(litPixels(Rect(20, 85, 120, 30)), 0);
    // Focus can also be given from code, without a tap.
    box->beginEditing();
    box->returnPressed();
    // Second from the end, because pressing return also ends the editing and one more event
    // follows.
    EXPECT_EQ(rec.events[rec.events.size() - 2], "return");
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    EditBox::setTextInputHandler(nullptr);
    EXPECT_NE(EditBox::create({50, 20}, "no-such-background.png"), nullptr);
}

} // namespace
