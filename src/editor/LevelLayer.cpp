/*
 * Runs the drawing surface of the block editor: one scaled layer that holds the block's elements,
 * the grid, the preview outline and the y marks, and that is either edited or played. The elements
 * live in a list owned by GameManager, and currentRecords and applyRecords turn that list into
 * plain records and back. Undo, the unsaved check and the return from a test play all rest on
 * those records. An edit takes a snapshot into beforeTouch first, changes the elements, then hands
 * both states to the history through recordChange. Entering play stores the block in beforePlay,
 * and leaving it builds the block again from there.
 */
#include "editor/LevelLayer.h"

#include "editor/EditorBlock.h"
#include "editor/EditorButtonsLayer.h"
#include "editor/EditorInterfaceLayer.h"
#include "elements/ElementKinds.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputQueue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "game/GameManager.h"
#include "play/BaseElementNode.h"
#include "play/HeroNode.h"
#include "screens/ScreenKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace engine;
using blockformat::kBlockWidth, blockformat::kGridStep, blockformat::snapToGrid;

namespace {

// The test walls' height: the view may climb that far even over an empty block.
constexpr float kClimbRoom = 10000;
// Room above the highest element when jumping to the top, to draw the next piece.
constexpr float kRoomAboveTop = 100;
// Spacing in block units of both the brighter grid lines and the y marks. It is an integer because
// the grid picks its line colour with a remainder.
constexpr int kRowLabelEvery = 100;

const Color4F kGridLine(Color4B(255, 255, 255, 18));
const Color4F kGridMajor(Color4B(255, 255, 255, 42));
const Color4F kCentreLine(Color4B(120, 200, 255, 70));
const Color4F kBlockFloorLine(Color4B(255, 210, 90, 110));
const Color4F kPreview(Color4B(0, 255, 0, 255));
const Color4F kSelected(Color4B(255, 220, 60, 255));
const Color4F kDeleteFill(Color4B(255, 60, 60, 50));
const Color4F kDeleteEdge(Color4B(255, 90, 90, 255));

// Undo steps name a kind as its button does ("place diamond"), not by its level-file name.
std::string stepNoun(const BaseElementNode& e) {
    // A name without a known code is used as it stands. Only the first letter is lowered, and the
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    const int code = elementCodeForName(e.getName());
    std::string noun = code == elementcode::kUnknown ? e.getName() : editorToolName(code);
    if (!noun.empty()) noun[0] = char(std::tolower(static_cast<unsigned char>(noun[0])));
    return noun;
}

// Kinds whose two points span an area, previewed as a rectangle; the others as a line.
bool previewsAsRectangle(int tool) {
    // Deleting is a tool and not a kind, but it also works on the area between two points, so it
    // belongs here.
    switch (tool) {
    case elementcode::kRect:
    case editortool::kDelete:
    case elementcode::kRect2:
    case elementcode::kEscalatorLeft:
    case elementcode::kEscalatorRight:
    case elementcode::kIce:
    case elementcode::kFirePlatform:
    case elementcode::kGum:
        return true;
    default:
        return false;
    }
}

// Movements go either way, so they round to the nearest step, not towards zero.
float snapDelta(float d) {
    // Adding half a step before the floor rounds both signs alike: a movement of 0.6 steps gives
    // 1, -0.6 gives floor(-0.1) = -1, and -0.4 gives floor(0.1) = 0. An exact half goes upwards,
    // so -0.5 gives 0.
    return std::floor(d / kGridStep + 0.5f) * kGridStep;
}

// The block's hero is the last one listed; it keeps its facing. Without one the trial brings
// its own, facing right, in the middle of the block.
void putHeroAt(BlockRecords& trial, float y) {
    auto hero =
        std::find_if(trial.rbegin(), trial.rend(), [](const BlockRecord& r) { return r.name == "hero"; });
    // Only the height is forced. A hero that was drawn keeps its own x.
    const Vec2 at(hero != trial.rend() ? hero->p1.x : kBlockWidth / 2, y);
    if (hero != trial.rend()) {
        // The second point is carried along at the same offset, since the facing is read as the
        // difference between the two points.
        const Vec2 facing = hero->p2 - hero->p1;
        hero->p1 = at;
        hero->p2 = at + facing;
    } else {
        trial.push_back({"hero", at, at + Vec2(kGridStep, 0)});
    }
}

bool hasHero(const BlockRecords& records) {
    return std::any_of(records.begin(), records.end(), [](const BlockRecord& r) { return r.name == "hero"; });
}

// True only for tools that draw something a level file can hold. The lookup may find nothing, so
// the pointer is tested before its flag.
bool isKindTool(int tool) {
    const ElementKind* kind = findElementKind(tool);
    return kind && kind->inLevelFiles;
}

bool isCtrl(KeyCode k) {
    return k == KeyCode::KEY_CTRL || k == KeyCode::KEY_RIGHT_CTRL;
}
bool isShift(KeyCode k) {
    return k == KeyCode::KEY_SHIFT || k == KeyCode::KEY_RIGHT_SHIFT;
}

// The list is shared through GameManager, not owned by this layer. Its order matters: a position
// in it is also used as an index into beforeTouch.
ElementArray& elementList() {
    return *GameManager::shared()->getElements();
}

} // namespace

LevelLayer* LevelLayer::create() {
    return createWithInit<LevelLayer>();
}

// The listeners call back into this layer through a captured pointer, so they have to leave the
// dispatcher before the layer is gone.
LevelLayer::~LevelLayer() {
    getEventDispatcher().removeHeldEventListeners({touchListener, keyboardListener, wheelListener});
    GameManager::shared()->unsetLevelLayer(this);
}

bool LevelLayer::init() {
    if (!Layer::init()) return false;
    GameManager* gm = GameManager::shared();
    winSize = Director::getInstance()->getWinSize();
    // The layer registers itself before the test elements are added further down.
    gm->setLevelLayer(this);
    setContentSize(Size(kBlockWidth, winSize.height));
    editMode = true;
    jumpHeld = false;
    // Fits the block's width exactly to the window's width. From here on positions inside the
    // layer are block units, and one unit covers getScale() screen units.
    setScale(winSize.width / kBlockWidth);
    // Scaling from the lower left corner keeps block x 0 at the left edge, and lets getViewBottom
    // work out the view from the position and scale alone.
    setAnchorPoint(Vec2::ZERO);

    grid = DrawNode::create();
    addChild(grid, -10);
    preview = DrawNode::create();
    preview->setLineWidth(2);
    addChild(preview, 1000);
    // A fixed pool of y marks that refreshGrid hands out again for each view. Sixteen marks at one
    // per 100 units label up to 1600 units of height.
    for (int i = 0; i < 16; ++i) {
        Label* mark = Label::createWithTTF("", "res/fonts/impact.ttf", 13);
        mark->setAnchorPoint(Vec2(0, 0));
        mark->setTextColor(Color4B(255, 255, 255, 150));
        addChild(mark, 999);
        rowLabels.push_back(mark);
    }
    gm->addTestElements();
    scrollToBottom();
    scheduleUpdate();

    touchListener = EventListenerTouchAllAtOnce::create();
    touchListener->retain();
    touchListener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    // A cancelled touch ends like a lifted one, so activeTouch is freed and the next touch is
    // accepted.
    touchListener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesEnded(t, e);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    keyboardListener = addScreenKeyListener(
        this, [this](KeyCode k, Event* e) { onKeyPressed(k, e); },
        [this](KeyCode k, Event* e) { onKeyReleased(k, e); });
    wheelListener = EventListenerCustom::create(InputQueue::kMouseScrollEvent, [this](EventCustom* e) {
        auto* interface = GameManager::shared()->getEditorInterfaceLayer();
        // The wheel moves the view only while editing. In play, update sets the position from the
        // hero, and a popup keeps the wheel for itself.
        if (!editMode || (interface && interface->hasPopup())) return;
        scrollBy(*static_cast<float*>(e->getUserData()) * kWheelStep);
    });
    wheelListener->retain();
    getEventDispatcher().addEventListenerWithFixedPriority(wheelListener, -1);
    return true;
}

// ---- modes ----

void LevelLayer::setEditMode(bool edit) {
    // Taken from the old flag before it is overwritten. Asking for edit mode while already editing
    // therefore restores nothing and keeps the block as it is.
    const bool wasPlaying = !editMode;
    editMode = edit;
    // There is no scene until the layer has been put into one, so the world may be null and is
    // tested before each use.
    PhysicsWorld* world = getScene() ? getScene()->getPhysicsWorld() : nullptr;
    if (edit) {
        if (HeroNode* hero = getHero()) hero->unscheduleUpdate();
        unscheduleUpdate();
        if (world) world->setSpeed(0);
        jumpHeld = false;
        if (wasPlaying) {
            // The attempt is over: the block comes back as it was drawn, and so does the view.
            applyRecords(beforePlay);
            beforePlay.clear();
            setPositionY(viewBeforePlay);
        }
    } else {
        // Skipped when startPlayFromHere has already stored the drawn block. Taking the records
        // again here would save the trial, with its moved hero, as the user's block.
        if (!wasPlaying && !trialSetUp) {
            beforePlay = currentRecords();
            viewBeforePlay = getPositionY();
            // An empty field would show nothing of the block: it is tried with a hero at its
            // start, as play from here brings one, and editing gives the block back without it.
            if (!hasHero(beforePlay)) {
                BlockRecords trial = beforePlay;
                putHeroAt(trial, kGridStep * 2);
                applyRecords(trial);
                if (auto* interface = GameManager::shared()->getEditorInterfaceLayer())
                    interface->showMessage("The block has no hero: trying it with one at its start");
            }
        }
        // The flag counts for one start only; the next plain start must store the block itself.
        trialSetUp = false;
        // Any edit in progress is dropped, so that no selection, wall drag or half-drawn shape is
        // left when play begins.
        selected = nullptr;
        dragAnchor = touchStart = touchCurrent = Vec2::ZERO;
        GameManager::shared()->getMoveElementsAr()->get().clear();
        if (HeroNode* hero = getHero()) hero->scheduleUpdate();
        scheduleUpdate();
        if (world) world->setSpeed(1);
        for (Node* n : elementList().get())
            if (auto* e = dynamic_cast<BaseElementNode*>(n)) e->run();
    }
    // A value the view's bottom can't have, so the next visit draws the grid again in edit mode or
    // clears it in play.
    gridDrawnFor = -1e9f;
    refreshPreview();
    if (auto* interface = GameManager::shared()->getEditorInterfaceLayer()) interface->refreshStatus();
}

void LevelLayer::startPlayFromHere() {
    if (!editMode) return;
    // The view may reach below the floor, but the hero must not start there, so the height is
    // taken as at least 0.
    const float bottom = std::max(0.0f, getViewBottom());
    const BlockRecords drawn = currentRecords();
    BlockRecords trial = drawn;
    // The hero starts two grid steps above the snapped bottom of the view. With a bottom that
    // snaps to 500, that is 500 plus two steps.
    putHeroAt(trial, snapToGrid(bottom) + kGridStep * 2);
    applyRecords(trial);
    // Must be filled before setEditMode(false), which is told by trialSetUp to leave it alone. It
    // holds the block as drawn, not the trial, so the trial's hero never reaches saved or undone
    // states.
    beforePlay = drawn;
    viewBeforePlay = getPositionY();
    trialSetUp = true;
    setEditMode(false);
}

// Resets the present elements in place and goes on playing. Leaving play differs: there the
// elements are built again from records.
void LevelLayer::resetPlay() {
    for (Node* n : elementList().get()) {
        if (auto* e = dynamic_cast<BaseElementNode*>(n)) {
            e->setIsActive(true);
            e->reset();
        }
    }
}

// GameManager's hero may stand in another layer or in none. Only a hero that is a child of this
// layer counts, so callers must expect null.
HeroNode* LevelLayer::getHero() const {
    HeroNode* hero = GameManager::shared()->getHeroNode();
    return hero && hero->getParent() == this ? hero : nullptr;
}

// ---- elements ----

BaseElementNode* LevelLayer::addElement(int x1, int y1, int x2, int y2) {
    const int tool = GameManager::shared()->getCurrentEditorMode();
    // A press and release on the same grid point would give an element without extent, so nothing
    // is made. Tools that aren't kinds are turned away here too.
    if ((x1 == x2 && y1 == y2) || !isKindTool(tool)) return nullptr;
    BaseElementNode* element =
        makeElement(*findElementKind(tool), Vec2(float(x1), float(y1)), Vec2(float(x2), float(y2)));
    if (!element) return nullptr;
    addChild(element);
    // An element needs both places: as a child it is drawn, and in the list it is found by
    // records, deletion and selection.
    elementList().get().pushBack(element);
    quietHero();
    return element;
}

void LevelLayer::delElement(int x1, int y1, int x2, int y2) {
    // The drag may run in any direction, so the corners are sorted first. From (80, 50) to (20,
    // 10) the area starts at (20, 10) and is 60 wide and 40 high.
    const Rect area(float(std::min(x1, x2)), float(std::min(y1, y2)), float(std::abs(x1 - x2)),
                    float(std::abs(y1 - y2)));
    // Collected first, because erasing from the list while walking it would upset the loop. What
    // counts is the element's position point, so one that merely reaches into the area stays.
    RefVector<Node> doomed;
    for (Node* n : elementList().get())
        if (area.containsPoint(n->getPosition())) doomed.pushBack(n);
    for (Node* n : doomed) {
        elementList().get().eraseObject(n);
        n->removeFromParent();
    }
}

void LevelLayer::keepFurniture(const std::function<void()>& emptyTheSurface) {
    // The grid, the preview and the y marks are children too; they outlive the block's elements.
    RefVector<Node> furniture;
    furniture.pushBack(grid);
    furniture.pushBack(preview);
    for (Label* mark : rowLabels)
        furniture.pushBack(mark);
    emptyTheSurface();
    // Only nodes that lost their parent are added again, with the same z orders as in init: grid
    // behind, marks and preview in front.
    for (Node* n : furniture)
        if (!n->getParent()) addChild(n, n == grid ? -10 : n == preview ? 1000 : 999);
    selected = nullptr;
    gridDrawnFor = -1e9f;
    quietHero();
}

void LevelLayer::quietHero() {
    // While editing the hero stands where it was drawn: no running, no tumbling in the air.
    if (editMode)
        if (HeroNode* hero = getHero()) hero->unscheduleUpdate();
}

void LevelLayer::newBlock() {
    keepFurniture([this] { editorblock::newBlock(this); });
    history.clear();
    // Comes after the surface has been emptied, so that the new block is what later changes are
    // compared with.
    markSaved();
    scrollToBottom();
    if (auto* interface = GameManager::shared()->getEditorInterfaceLayer()) interface->refreshStatus();
}

// Mirrors both points of each element about the middle of the block: a point 10 units from the
// left wall ends 10 units from the right one. Heights stay, and flipping twice gives the block
// back.
void LevelLayer::flipBlock() {
    for (Node* n : elementList().get()) {
        auto* e = dynamic_cast<BaseElementNode*>(n);
        if (!e) continue;
        const Vec2 p1 = e->getP1(), p2 = e->getP2();
        e->initWithPoints(Vec2(kBlockWidth - p1.x, p1.y), Vec2(kBlockWidth - p2.x, p2.y));
    }
}

void LevelLayer::openBlock(const std::string& name) {
    GameManager* gm = GameManager::shared();
    // The chosen tool is remembered and set again after loading, so opening a block doesn't change
    // what the user draws with.
    const int tool = gm->getCurrentEditorMode();
    // When opened during play, the stored block is dropped and the flag set by hand. Otherwise
    // setEditMode(true) would see the end of an attempt and put the old block over the one just
    // opened.
    if (!editMode) {
        beforePlay.clear();
        editMode = true;
    }
    keepFurniture([this, &name] { editorblock::openBlock(this, name); });
    setEditMode(true);
    gm->setCurrentEditorMode(tool);
    history.clear();
    markSaved();
    scrollToBottom();
    if (auto* interface = GameManager::shared()->getEditorInterfaceLayer()) interface->refreshStatus();
}

// Replaces every element by new ones built from the records, in their order. Pointers to earlier
// elements are no longer valid after this, which is why the selection goes first.
void LevelLayer::applyRecords(const BlockRecords& records) {
    selected = nullptr;
    RefVector<Node> old = std::move(elementList().get());
    for (Node* n : old)
        n->removeFromParent();
    for (const BlockRecord& r : records)
        editorblock::placeElement(this, r);
    quietHero();
}

// ---- history ----

BlockRecords LevelLayer::currentRecords() {
    // One record per element, in list order. Moves depend on this when they use an element's place
    // in the list to find its earlier points in beforeTouch.
    BlockRecords out;
    for (Node* n : elementList().get())
        if (auto* e = dynamic_cast<BaseElementNode*>(n))
            out.push_back({e->getName(), e->getP1(), e->getP2()});
    return out;
}

// Call it after the change, with beforeTouch filled before the change. The snapshot is cleared
// afterwards, so each step needs a fresh one.
void LevelLayer::recordChange(const std::string& what) {
    history.record(what, beforeTouch, currentRecords());
    beforeTouch.clear();
    if (auto* interface = GameManager::shared()->getEditorInterfaceLayer()) interface->refreshStatus();
}

bool LevelLayer::undo() {
    if (!editMode) return false;
    // Null means there is nothing to go back to. The saved state isn't touched, so undoing back to
    // it makes the block count as unchanged again.
    const BlockRecords* back = history.undo();
    if (!back) return false;
    applyRecords(*back);
    if (auto* interface = GameManager::shared()->getEditorInterfaceLayer()) interface->refreshStatus();
    return true;
}

bool LevelLayer::redo() {
    if (!editMode) return false;
    const BlockRecords* forward = history.redo();
    if (!forward) return false;
    applyRecords(*forward);
    if (auto* interface = GameManager::shared()->getEditorInterfaceLayer()) interface->refreshStatus();
    return true;
}

void LevelLayer::markSaved() {
    // During play the elements may have moved or include a lent hero, so the block that counts is
    // the one stored at the start.
    savedRecords = editMode ? currentRecords() : beforePlay;
}

bool LevelLayer::hasUnsavedChanges() const {
    return !sameRecords(editMode ? currentRecords() : beforePlay, savedRecords);
}

// ---- the view ----

float LevelLayer::getViewBottom() const {
    // Climbing moves the layer down, hence the minus. At scale 2, a position of -300 means the
    // screen's lower edge shows block y 150.
    return -getPositionY() / getScale();
}

float LevelLayer::getViewHeight() const {
    // The bars are measured on the screen, so they come off before the division. A window 664 high
    // leaves 664 - 42 - 22 = 600, which is 300 block units at scale 2.
    return (winSize.height - EditorInterfaceLayer::kBarHeight - EditorInterfaceLayer::kHintHeight) /
           getScale();
}

float LevelLayer::getBlockTop() const {
    float top = 0;
    for (Node* n : elementList().get())
        top = std::max(top, n->getBoundingBox().getMaxY());
    return top;
}

void LevelLayer::setViewBottom(float blockY) {
    // With 300 units in view, an empty block allows a bottom of 10000 - 300 = 9700, and one
    // reaching 12000 allows 12100 - 300 = 11800.
    const float highest = std::max(kClimbRoom, getBlockTop() + kRoomAboveTop) - getViewHeight();
    // The inner max keeps the upper limit from falling under the lower one, which std::clamp
    // doesn't permit.
    blockY = std::clamp(blockY, -kBelowFloor, std::max(-kBelowFloor, highest));
    // Whole pixels keep the grid crisp.
    setPositionY(std::round(-blockY * getScale()));
}

void LevelLayer::scrollBy(float blockUnits) {
    setViewBottom(getViewBottom() + blockUnits);
}

void LevelLayer::scrollToBottom() {
    setViewBottom(-kBelowFloor);
}

void LevelLayer::scrollToTop() {
    // For a block shorter than the view this asks for a place below the floor, and setViewBottom
    // turns it into the lowest one allowed.
    setViewBottom(getBlockTop() + kRoomAboveTop - getViewHeight());
}

// Sends the present place through the limits again, for when the block's height or the view has
// changed.
void LevelLayer::clampView() {
    setViewBottom(getViewBottom());
}

void LevelLayer::update(float) {
    if (editMode) return;
    HeroNode* hero = getHero();
    if (!hero) return;
    // A held key or touch asks for a jump on each update, not just on the first press.
    if (jumpHeld) hero->jump(kJumpImpulse);
    // Keeps the hero at the fixed screen height kPlayCameraY. The hero's y is in block units and
    // must be scaled first; the editing limits don't apply here.
    setPositionY(kPlayCameraY - hero->getPositionY() * getScale());
}

void LevelLayer::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    const float bottom = getViewBottom();
    // The grid is drawn again only when the view has moved, so scrolling code needs only to set
    // the position.
    if (editMode && bottom != gridDrawnFor) refreshGrid();
    if (!editMode && gridDrawnFor != 1e9f) {
        grid->clear();
        for (Label* mark : rowLabels)
            mark->setVisible(false);
        gridDrawnFor = 1e9f;
    }
    Layer::visit(renderer, parentTransform);
}

void LevelLayer::refreshGrid() {
    gridDrawnFor = getViewBottom();
    grid->clear();
    // Rounded down to a whole step so that lines stay at fixed block heights while the view moves,
    // and never start below the floor.
    const float from = std::max(0.0f, std::floor(gridDrawnFor / kGridStep) * kGridStep);
    const float to = gridDrawnFor + winSize.height / getScale() + kGridStep;
    if (to > 0) {
        for (int x = 0; x <= kBlockWidth; x += kGridStep)
            grid->drawLine(Vec2(float(x), from), Vec2(float(x), to),
                           x % kRowLabelEvery ? kGridLine : kGridMajor);
        for (float y = from; y <= to; y += kGridStep)
            grid->drawLine(Vec2(0, y), Vec2(kBlockWidth, y),
                           int(y) % kRowLabelEvery ? kGridLine : kGridMajor);
    }
    // Cut down to a whole step, so the centre line lies on a grid line even when half the width
    // doesn't.
    const float centre = std::trunc(getContentSize().width * 0.5f / kGridStep) * kGridStep;
    grid->drawLine(Vec2(centre, std::max(0.0f, gridDrawnFor)), Vec2(centre, std::max(0.0f, to)), kCentreLine);
    grid->drawLine(Vec2(0, 0), Vec2(kBlockWidth, 0), kBlockFloorLine);
    // y marks on the left wall every 100 units, so a tall block says where it is.
    std::size_t used = 0;
    // Starts at the first multiple of 100 in view: a bottom of 250 gives ceil(2.5) * 100 = 300.
    // Stops early if the pool of marks runs out.
    for (int y = int(std::max(0.0f, std::ceil(gridDrawnFor / kRowLabelEvery) * kRowLabelEvery));
         y <= int(to) && used < rowLabels.size(); y += kRowLabelEvery) {
        Label* mark = rowLabels[used++];
        mark->setString(std::to_string(y));
        mark->setPosition(Vec2(3, float(y) + 2));
        mark->setVisible(true);
    }
    // Marks left from an earlier view would otherwise stay at their old heights.
    for (; used < rowLabels.size(); ++used)
        rowLabels[used]->setVisible(false);
}

void LevelLayer::refreshPreview() {
    preview->clear();
    const int tool = GameManager::shared()->getCurrentEditorMode();
    if (editMode && selected) {
        // What is being moved or resized, outlined as it goes.
        const Rect box = selected->getBoundingBox();
        preview->drawRect(Vec2(box.getMinX() - 2, box.getMinY() - 2),
                          Vec2(box.getMaxX() + 2, box.getMaxY() + 2), kSelected);
        return;
    }
    // Nothing to outline for a touch that hasn't moved, for the tools that act on a selected
    // element, or during a drag at the wall.
    if (!editMode || touchStart == touchCurrent || tool == editortool::kMove || tool == editortool::kResize ||
        dragAnchor != Vec2::ZERO)
        return;
    if (tool == editortool::kDelete) {
        preview->drawSolidRect(touchStart, touchCurrent, kDeleteFill);
        preview->drawRect(touchStart, touchCurrent, kDeleteEdge);
    } else if (previewsAsRectangle(tool)) {
        preview->drawRect(touchStart, touchCurrent, kPreview);
    } else {
        preview->drawLine(touchStart, touchCurrent, kPreview);
    }
}

// ---- touches ----

bool LevelLayer::touchOnScreenChrome(const Vec2& p) const {
    // Takes screen coordinates, not block ones. In a window 600 high, touches from 558 up or at 22
    // and below belong to the bar and the hints.
    return p.y >= winSize.height - EditorInterfaceLayer::kBarHeight ||
           p.y <= EditorInterfaceLayer::kHintHeight;
}

void LevelLayer::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    // One touch is followed at a time; a second finger is ignored until the first has ended and
    // activeTouch is -1 again.
    if (activeTouch >= 0 || touches.empty()) return;
    Touch* touch = touches.front();
    if (editMode && touchOnScreenChrome(touch->getLocation())) return;
    activeTouch = touch->getID();
    selected = nullptr;
    dragAnchor = Vec2::ZERO;
    if (!editMode) {
        jumpHeld = true;
        if (HeroNode* hero = getHero()) hero->jump(kJumpImpulse);
        return;
    }
    // With Alt down the touch stays active but editingTouch stays false, which makes the following
    // moves scroll the view instead of editing.
    if (altHeld) return;
    editingTouch = true;
    // Taken before anything changes. It serves as the undo state and as the source of original
    // points when a move is finished.
    beforeTouch = currentRecords();
    Vec2 p = convertToNodeSpace(touch->getLocation());
    touchStart = touchCurrent = p;
    const int tool = GameManager::shared()->getCurrentEditorMode();
    // A touch near either side wall drags the elements above it up or down together, whatever tool
    // is chosen.
    if (p.x <= kStripEdge || p.x >= kBlockWidth - kStripEdge) {
        dragAnchor = dragAnchorStart = p;
    } else {
        // Deleting and moving work with the exact point under the pointer; drawing and resizing
        // start on the grid.
        if (tool != editortool::kDelete && tool != editortool::kMove) {
            touchStart = touchCurrent = Vec2(snapToGrid(p.x), snapToGrid(p.y));
        }
        if (tool == editortool::kMove || tool == editortool::kResize) {
            // Where elements overlap, the first one in the list is taken.
            for (Node* n : elementList().get()) {
                auto* e = dynamic_cast<BaseElementNode*>(n);
                if (e && e->touchInElement(touch)) {
                    selected = e;
                    moveStart = e->getPosition();
                    break;
                }
            }
        }
    }
    refreshPreview();
}

void LevelLayer::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (!editMode) return;
    auto touch =
        std::find_if(touches.begin(), touches.end(), [this](Touch* t) { return t->getID() == activeTouch; });
    if (touch == touches.end()) return;
    const Vec2 screenDelta = (*touch)->getDelta();
    // Screen movement becomes block units: 10 across the screen at scale 2 is 5 in the block.
    const Vec2 delta = screenDelta * (1 / getScale());
    if (!editingTouch) {
        // Negative so that the block follows the pointer: dragging up lowers the view's bottom.
        if (altHeld) scrollBy(-delta.y);
        return;
    }
    touchCurrent = convertToNodeSpace((*touch)->getLocation());
    const int tool = GameManager::shared()->getCurrentEditorMode();
    if (dragAnchor == Vec2::ZERO) {
        if (selected && tool == editortool::kMove) {
            // Follows the pointer freely during the drag; snapping waits until the touch ends, or
            // small movements would be lost.
            selected->setPosition(selected->getPosition() + delta);
        } else if (selected && tool == editortool::kResize) {
            const Size s = selected->getContentSize();
            selected->setContentSize(Size(s.width + delta.x, s.height + delta.y));
        }
    } else {
        // Adds up the vertical movement only, so finishMove can take the whole distance from the
        // difference to dragAnchorStart.
        dragAnchor = dragAnchor + Vec2(0, delta.y);
        GameManager::shared()->moveAllTo(dragAnchorStart.y, delta.y);
    }
    refreshPreview();
}

void LevelLayer::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    auto touch =
        std::find_if(touches.begin(), touches.end(), [this](Touch* t) { return t->getID() == activeTouch; });
    if (touch == touches.end()) return;
    activeTouch = -1;
    jumpHeld = false;
    const bool wasEditing = editingTouch;
    editingTouch = false;
    // Covers play, scrolling with Alt, and an edit cut short by a switch to play. None of them
    // records a step.
    if (!editMode || !wasEditing) {
        touchStart = touchCurrent = Vec2::ZERO;
        refreshPreview();
        return;
    }
    GameManager* gm = GameManager::shared();
    touchCurrent = convertToNodeSpace((*touch)->getLocation());
    const int tool = gm->getCurrentEditorMode();
    std::string what;
    if (dragAnchor != Vec2::ZERO) {
        finishMove();
        what = "move all above";
    } else if (selected && tool == editortool::kMove) {
        // Built again from its own points shifted by the snapped movement: every kind keeps its
        // shape, and even a kind whose points are not its position (the hero) moves for good.
        const Vec2 moved = selected->getPosition() - moveStart;
        const Vec2 by(snapDelta(moved.x), snapDelta(moved.y));
        const auto at = std::find(elementList().get().begin(), elementList().get().end(), selected);
        // The list hasn't changed since the touch began, so the element's index still finds its
        // record from before the drag.
        const BlockRecord& was = beforeTouch[std::size_t(at - elementList().get().begin())];
        selected->initWithPoints(was.p1 + by, was.p2 + by);
        selected->setPosition(
            Vec2(snapToGrid(selected->getPositionX()), snapToGrid(selected->getPositionY())));
        what = "move " + stepNoun(*selected);
    } else if (selected && tool == editortool::kResize) {
        const Size s = selected->getContentSize();
        selected->setContentSize(Size(snapToGrid(s.width), snapToGrid(s.height)));
        what = "resize " + stepNoun(*selected);
    } else if (!selected && tool != editortool::kMove && tool != editortool::kResize) {
        // A delete area keeps its exact corner, while a drawn shape ends on the grid as it began.
        if (tool != editortool::kDelete)
            touchCurrent = Vec2(snapToGrid(touchCurrent.x), snapToGrid(touchCurrent.y));
        const int x1 = int(touchStart.x), y1 = int(touchStart.y), x2 = int(touchCurrent.x),
                  y2 = int(touchCurrent.y);
        if (tool == editortool::kDelete) {
            delElement(x1, y1, x2, y2);
            what = "delete";
        } else if (BaseElementNode* e = addElement(x1, y1, x2, y2)) {
            what = "place " + stepNoun(*e);
        }
    }
    // An empty text means nothing was done, such as a click that placed no element, and leaves no
    // undo step.
    if (!what.empty()) recordChange(what);
    selected = nullptr;
    dragAnchor = Vec2::ZERO;
    touchStart = touchCurrent = Vec2::ZERO;
    refreshPreview();
}

void LevelLayer::finishMove() {
    GameManager* gm = GameManager::shared();
    // The total is rounded once, so every element moves by the same whole number of steps and
    // their spacing is kept.
    const float by = snapDelta(dragAnchor.y - dragAnchorStart.y);
    const auto& list = elementList().get();
    for (Node* n : gm->getMoveElementsAr()->get()) {
        auto* e = dynamic_cast<BaseElementNode*>(n);
        const auto at = std::find(list.begin(), list.end(), n);
        if (!e || at == list.end()) continue;
        // Starts from the points before the drag and not the present ones, so the unsnapped
        // movement shown meanwhile leaves no trace.
        const BlockRecord& was = beforeTouch[std::size_t(at - list.begin())];
        e->initWithPoints(was.p1 + Vec2(0, by), was.p2 + Vec2(0, by));
    }
    gm->stopMoveAll();
}

// ---- keys ----

void LevelLayer::onKeyPressed(KeyCode key, Event*) {
    // Modifiers are noted before the popup and typing checks, so their state stays right even when
    // the key is otherwise ignored.
    if (key == KeyCode::KEY_ALT || key == KeyCode::KEY_RIGHT_ALT) altHeld = true;
    if (isCtrl(key)) ctrlHeld = true;
    if (isShift(key)) shiftHeld = true;
    EditorInterfaceLayer* interface = GameManager::shared()->getEditorInterfaceLayer();
    if (!interface || interface->hasPopup() || interface->isTyping()) return;
    if (editMode) {
        editingKey(key);
        return;
    }
    switch (key) {
    case KeyCode::KEY_R:
        resetPlay();
        break;
    case KeyCode::KEY_W:
    case KeyCode::KEY_UP_ARROW:
        jumpHeld = true;
        if (HeroNode* hero = getHero()) {
            hero->resetIsJumpAfterCallJumpFunc();
            hero->jump(kJumpImpulse);
        }
        break;
    case KeyCode::KEY_SPACE:
    case KeyCode::KEY_ESCAPE:
    case KeyCode::KEY_P:
        interface->clickEdit(nullptr);
        break;
    default:
        break;
    }
}

// Relies on onKeyPressed having checked that the interface exists. Returns whether the key had a
// use; undo and redo give false when there is no step.
bool LevelLayer::editingKey(KeyCode key) {
    EditorInterfaceLayer* interface = GameManager::shared()->getEditorInterfaceLayer();
    // Ctrl combinations are settled here completely. An unlisted one such as Ctrl+E ends with
    // false and doesn't act as plain E.
    if (ctrlHeld) {
        switch (key) {
        case KeyCode::KEY_Z:
            return shiftHeld ? redo() : undo();
        case KeyCode::KEY_Y:
            return redo();
        case KeyCode::KEY_S:
            interface->clickSave(nullptr);
            return true;
        case KeyCode::KEY_O:
            interface->clickOpen(nullptr);
            return true;
        case KeyCode::KEY_N:
            interface->clickNew(nullptr);
            return true;
        default:
            return false;
        }
    }
    switch (key) {
    case KeyCode::KEY_1:
        interface->selectMode(EditorInterfaceLayer::kElementsTag);
        return true;
    case KeyCode::KEY_7:
        interface->selectMode(editortool::kMove);
        return true;
    case KeyCode::KEY_8:
        interface->selectMode(editortool::kResize);
        return true;
    case KeyCode::KEY_9:
        interface->selectMode(editortool::kDelete);
        return true;
    case KeyCode::KEY_E:
        interface->clickButtonElements(nullptr);
        return true;
    case KeyCode::KEY_F:
        // No touch has begun for a key press, so the snapshot recordChange needs is taken by hand.
        beforeTouch = currentRecords();
        flipBlock();
        recordChange("flip");
        return true;
    case KeyCode::KEY_SPACE:
        interface->clickEdit(nullptr);
        return true;
    case KeyCode::KEY_P:
        // Plays from the height in view, while Space goes through the interface's edit button.
        startPlayFromHere();
        return true;
    case KeyCode::KEY_PG_UP:
        // A fifth of the view stays visible for orientation: with 300 units in view, the page
        // moves by 240.
        scrollBy(getViewHeight() * 0.8f);
        return true;
    case KeyCode::KEY_PG_DOWN:
        scrollBy(-getViewHeight() * 0.8f);
        return true;
    case KeyCode::KEY_UP_ARROW:
        scrollBy(kArrowStep);
        return true;
    case KeyCode::KEY_DOWN_ARROW:
        scrollBy(-kArrowStep);
        return true;
    case KeyCode::KEY_HOME:
        scrollToBottom();
        return true;
    case KeyCode::KEY_END:
        scrollToTop();
        return true;
    case KeyCode::KEY_ESCAPE:
        interface->clickQuit(nullptr);
        return true;
    default:
        return false;
    }
}

// Works without asking for popups or typing, so a key let go while one is up doesn't stay held.
void LevelLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_ALT || key == KeyCode::KEY_RIGHT_ALT) altHeld = false;
    if (isCtrl(key)) ctrlHeld = false;
    if (isShift(key)) shiftHeld = false;
    if (key == KeyCode::KEY_W || key == KeyCode::KEY_UP_ARROW) jumpHeld = false;
}
