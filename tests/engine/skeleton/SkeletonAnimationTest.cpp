// The node as the game uses it: made from files through the search paths, broken files,
// drawing into a software surface.
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

#include "SkeletonFixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Gives each test a resource root of its own making: the skeleton in res/json, its atlas and page
// in fx, and one broken file of each kind. The folder name carries the process id, so test
// processes running side by side keep apart, but tests in one process reuse the same path. That is
// why the data cache is purged on both sides of a test.
class SkeletonAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("korvo-skel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "res/json");
        std::filesystem::create_directories(dir / "fx");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(dir / "res/json/fixture.json") << skeletontest::kSkeleton;
        std::ofstream(dir / "fx/fixture.atlas") << skeletontest::kAtlas;
        std::ofstream(dir / "fx/broken.atlas") << "size: nope\n";
        std::ofstream(dir / "res/json/broken.json") << "{\"bones\": ";
        // The page: the body region (0,0)-(16,16) red, the rest green.
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 255, 0, 255));
        SDL_Rect body{0, 0, 16, 16};
        SDL_FillRect(page, &body, SDL_MapRGBA(page->format, 255, 0, 0, 255));
        // The bytes are BMP although the name, which the atlas gives its page, ends in png. The
        // drawing tests therefore need a loader that goes by content and not by extension.
        SDL_SaveBMP(page, (dir / "fx/fixture.png").c_str());
        SDL_FreeSurface(page);
        // The old root has to be read before it is replaced, because the FileUtils instance is
        // shared with the other tests in the process.
        oldRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(dir.string());
        SkeletonAnimation::purgeDataCache();
    }
    void TearDown() override {
        SkeletonAnimation::purgeDataCache();
        TextureCache::getInstance()->removeUnusedTextures();
        FileUtils::getInstance()->setResourceRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string oldRoot;
};

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesGiveNoNodeAndAnEmptyNodeDrawsNothing) {
    // Each pair spoils one thing: no atlas, no skeleton, an atlas whose size comes before a page,
    // and JSON that breaks off. The other file of the pair is good, so the failure can come from
    // the spoiled one alone.
    const char* sets[][2] = {{"res/json/fixture.json", "fx/none.atlas"},
                             {"res/json/none.json", "fx/fixture.atlas"},
                             {"res/json/fixture.json", "fx/broken.atlas"},
                             {"res/json/broken.json", "fx/fixture.atlas"}};
    for (auto& files : sets) {
        EXPECT_EQ(SkeletonAnimation::loadData(files[0], files[1]), nullptr) << files[0] << " " << files[1];
        EXPECT_EQ(SkeletonAnimation::createWithFile(files[0], files[1], 0.5f), nullptr);
        // A node made without files has no skeleton behind it. Its calls must refuse or do
        // nothing, and its bounds must be the zero rectangle.
        SkeletonAnimation* node = engine::createWithInit<SkeletonAnimation>();
        ASSERT_TRUE(node);
        node->retain();
        EXPECT_FALSE(node->isValid());
        EXPECT_FALSE(node->setAnimation(0, "Idle", true));
        EXPECT_FALSE(node->addAnimation(1, "Idle", false));
        node->advance(1.f);
        EXPECT_EQ(node->getSkeletonBounds(), Rect::ZERO);
        node->release();
    }
}

TEST_F(SkeletonAnimationTest, PlaysNamedAnimationsOnTracksAtItsScale) {
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile("res/json/fixture.json", "fx/fixture.atlas", 0.5f);
    node->retain();
    ASSERT_TRUE(node->isValid());
    // This compares pointers, not contents: the same two names at the same scale must give the
    // very same object.
    EXPECT_EQ(SkeletonAnimation::loadData("res/json/fixture.json", "fx/fixture.atlas", 0.5f),
              SkeletonAnimation::loadData("res/json/fixture.json", "fx/fixture.atlas", 0.5f))
        << "nodes share one loaded skeleton";
    EXPECT_FALSE(node->setAnimation(0, "Nope", true));
    EXPECT_EQ(node->getCurrent(0), nullptr);
    // -1 and 64 are both refused, so track numbers start at 0 and go no higher than 63.
    EXPECT_FALSE(node->setAnimation(-1, "Idle", true));
    EXPECT_FALSE(node->addAnimation(64, "Idle", true));
    EXPECT_EQ(node->getCurrent(0), nullptr) << "a bad track number touches no other track";
    EXPECT_TRUE(node->setAnimation(0, "Idle", true));
    EXPECT_TRUE(node->addAnimation(1, "Wave", false));
    node->setTimeScale(2.f);
    // The time scale multiplies the step: 0.25 seconds at scale 2 moves the tracks on by 0.5.
    node->advance(0.25f);
    EXPECT_NEAR(node->getCurrent(0)->trackTime, 0.5f, 1e-5);
    // Idle alone would have the arm at 15 degrees by now, halfway from 0 to 30. Wave's single key
    // of 90 on the higher track replaces that instead of adding to it.
    EXPECT_FLOAT_EQ(node->findBone("arm")->rotation, 90.f) << "track 1 over track 0";
    Rect bounds = node->getSkeletonBounds();
    // The body is 16 wide and centred on the root, so it runs from -8 to 8, or from -4 to 4 at
    // half scale. The raised hand stays inside that span.
    EXPECT_NEAR(bounds.getMinX(), -4, 1e-4) << "the 16-unit body at scale 0.5";
    node->release();
}

// A node stepped without anyone looking shows, when looked at, exactly the pose of a node
// that was looked at after every step, through queued animations, a replaced one and a bone
// moved by hand (which holds until the animations move on).
TEST_F(SkeletonAnimationTest, APoseLookedAtLateIsThePoseOfEveryStep) {
    // Both nodes get the same calls in the same order. Jump moves the root, empties the hand's
    // slot and changes its colour, so there is something to compare in slots as well as in bones.
    // The caller owns the reference taken here and must release it.
    auto make = [] {
        SkeletonAnimation* n = SkeletonAnimation::createWithFile("res/json/fixture.json", "fx/fixture.atlas");
        n->retain();
        n->setAnimation(0, "Idle", true);
        n->addAnimation(1, "Jump", false, 0.2f);
        return n;
    };
    SkeletonAnimation* watched = make();
    SkeletonAnimation* unseen = make();
    auto same = [](SkeletonAnimation* a, SkeletonAnimation* b, int frame) {
        const Skeleton& x = *a->getSkeleton();
        const Skeleton& y = *b->getSkeleton();
        for (std::size_t i = 0; i < x.getBones().size(); ++i) {
            const AffineTransform& p = x.getBones()[i].world;
            const AffineTransform& q = y.getBones()[i].world;
            // The values are compared with == and not with a tolerance, so a late look has to
            // arrive at the same floats, not merely close ones.
            EXPECT_TRUE(p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty)
                << "bone " << i << " at frame " << frame;
        }
        for (std::size_t i = 0; i < x.getSlots().size(); ++i) {
            EXPECT_EQ(x.getSlots()[i].attachment, y.getSlots()[i].attachment)
                << "slot " << i << " at frame " << frame;
            // Blue is the telling channel: Jump takes the hand from ff0000 to 0000ff, so blue
            // climbs from 0 to 1 over its half second.
            EXPECT_EQ(x.getSlots()[i].color.b, y.getSlots()[i].color.b)
                << "slot " << i << " at frame " << frame;
        }
    };
    for (int frame = 1; frame <= 60; ++frame) {
        for (SkeletonAnimation* n : {watched, unseen}) {
            n->advance(1.f / 60);
            // The unseen node was last looked at on frame 15, so five steps under Idle are still
            // unseen when Wave takes over. Those steps must count as Idle's, not Wave's. The swap
            // comes after the advance, so Wave gets its first step on frame 21.
            if (frame == 20) n->setAnimation(0, "Wave", false);
        }
        // The result is dropped on purpose: asking for a bone is what counts as looking.
        watched->findBone("arm");
        // The comparison looks at both nodes, so the unseen one goes at most 15 steps between
        // looks.
        if (frame % 15 == 0) same(watched, unseen, frame);
    }
    // A bone turned by hand holds until the next step re-poses the skeleton.
    for (SkeletonAnimation* n : {watched, unseen})
        n->findBone("arm")->rotation = 45;
    // Asking again is another look, and with no step in between it must not pose the arm over the
    // 45 set by hand.
    EXPECT_EQ(unseen->findBone("arm")->rotation, 45);
    // Setting a rotation leaves the world transforms as they were. They are worked out again here
    // so that the comparison sees the 45 degrees in the arm and in the hand that hangs from it.
    unseen->getSkeleton()->updateWorldTransform();
    watched->getSkeleton()->updateWorldTransform();
    same(watched, unseen, 60);
    for (SkeletonAnimation* n : {watched, unseen})
        n->advance(1.f / 60);
    // Wave was started without looping and its one key is at time 0, so it is long past its end by
    // now and still has to set the arm.
    EXPECT_EQ(unseen->findBone("arm")->rotation, 90) << "Wave keys the arm again";
    same(watched, unseen, 61);
    watched->release();
    unseen->release();
}

TEST_F(SkeletonAnimationTest, DrawsItsRegionsTintedAndFaded) {
    // The software renderer draws straight into this surface's memory, so pixels can be read back
    // without a window.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(sdl);
    {
        // The inner block ends the Renderer's life before the SDL renderer it draws through is
        // destroyed below.
        Renderer renderer(sdl);
        renderer.setProjection(Size(64, 64), Rect(0, 0, 64, 64));
        SkeletonAnimation* node =
            SkeletonAnimation::createWithFile("res/json/fixture.json", "fx/fixture.atlas", 1.f);
        node->retain();
        auto probe = [&](int x, int y) {
            Uint8 r, g, b, a;
            // Indexing by y * 64 + x relies on rows without padding, which holds for 64 pixels of
            // 4 bytes.
            SDL_GetRGBA(static_cast<Uint32*>(target->pixels)[y * 64 + x], target->format, &r, &g, &b, &a);
            return SDL_Color{r, g, b, a};
        };
        auto drawAt = [&](const Color3B& tint, uint8_t opacity) {
            node->setColor(tint);
            node->setOpacity(opacity);
            renderer.beginFrame();
            // A plain shift with no turn or scaling: the skeleton's origin lands on design point
            // (20, 20).
            AffineTransform at{1, 0, 0, 1, 20, 20};
            node->draw(renderer, at);
            renderer.endFrame();
        };
        drawAt(Color3B::WHITE, 255);
        // The body covers design (12..28, 12..28); y up, so pixel row 64-20 = 44 is its middle.
        SDL_Color mid = probe(20, 44);
        // The body's part of the page is pure red and the rest green, so much red with little
        // green shows that the right region was cut out. The bounds leave room for filtering.
        EXPECT_GT(mid.r, 200);
        EXPECT_LT(mid.g, 60);
        EXPECT_EQ(probe(2, 2).r, 0) << "nothing outside the skeleton";
        drawAt(Color3B(0, 0, 0), 255);
        EXPECT_LT(probe(20, 44).r, 30) << "tinted black";
        drawAt(Color3B::WHITE, 0);
        EXPECT_LT(probe(20, 44).r, 30) << "faded out";
        node->release();
    }
    // The order matters: textures belong to the SDL renderer and must go while it exists, and the
    // renderer draws into the surface, which therefore goes last.
    Texture::releaseDeviceTextures(sdl);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

} // namespace

namespace {

TEST_F(SkeletonAnimationTest, AdvancesWithTheDirectorsFramesOnlyWhileOnStage) {
    Director* director = Director::getInstance();
    // The director is shared by the whole process, so it is reset here and again at the end,
    // leaving no scene to other tests.
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    // This step is taken before the node joins the scene, so the node's clock counts just the 30
    // steps that follow.
    director->stepFrame();
    SkeletonAnimation* node = SkeletonAnimation::createWithFile("res/json/fixture.json", "fx/fixture.atlas");
    node->setAnimation(0, "Idle", true);
    scene->addChild(node);
    for (int i = 0; i < 30; ++i)
        director->stepFrame();
    // Thirty steps make half a second, at 1/60 second a step. Idle turns the arm 30 degrees in a
    // second, which gives the 15 expected below.
    EXPECT_NEAR(node->getCurrent(0)->trackTime, 0.5f, 1e-4);
    EXPECT_NEAR(node->findBone("arm")->rotation, 15.f, 1e-2);
    // The scene's hold on the node ends with the removal, so the test takes its own reference
    // first and can still read the track afterwards.
    node->retain();
    node->removeFromParentAndCleanup(false);
    for (int i = 0; i < 30; ++i)
        director->stepFrame();
    EXPECT_NEAR(node->getCurrent(0)->trackTime, 0.5f, 1e-4) << "off stage nothing runs";
    node->release();
    director->reset();
}

} // namespace

namespace {

// A region stored turned in its page, as packers do it: the picture's top edge runs up the
// left side of the page rectangle. The picture's top-left quarter is blue, the rest green.
TEST_F(SkeletonAnimationTest, TurnedRegionsDrawUpright) {
    // The region is listed upright as 8 by 4 but fills a page 4 wide and 8 high. Nearest filtering
    // keeps blue and green from blending at the quarter's edges.
    std::ofstream(dir / "fx/turned.atlas")
        << "\nturned.png\nsize: 4,8\nformat: RGBA8888\nfilter: Nearest,Nearest\n"
           "repeat: none\npic\n  rotate: true\n  xy: 0, 0\n  size: 8, 4\n"
           "  orig: 8, 4\n  offset: 0, 0\n  index: -1\n";
    std::ofstream(dir / "res/json/turned.json")
        << R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"pic"}],
              "skins":{"default":{"s":{"pic":{"width":8,"height":4}}}}})";
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 4, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 255, 0, 255));
    // The picture's top-left corner lies at the bottom left of the page. Going right along the
    // picture's top means going up the page, so the left half of its 8 units takes rows 4 to 8.
    // Going down the picture means going right, so the upper half of its 4 units takes columns 0
    // to 2.
    SDL_Rect topLeftOfPicture{0, 4, 2, 4};
    SDL_FillRect(page, &topLeftOfPicture, SDL_MapRGBA(page->format, 0, 0, 255, 255));
    SDL_SaveBMP(page, (dir / "fx/turned.png").c_str());
    SDL_FreeSurface(page);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(sdl);
    {
        Renderer renderer(sdl);
        renderer.setProjection(Size(64, 64), Rect(0, 0, 64, 64));
        SkeletonAnimation* node =
            SkeletonAnimation::createWithFile("res/json/turned.json", "fx/turned.atlas");
        ASSERT_TRUE(node->isValid());
        renderer.beginFrame();
        node->draw(renderer, AffineTransform{1, 0, 0, 1, 20, 20});
        renderer.endFrame();
        // Rows count from the top while y counts upwards, so y is cut to a whole number and taken
        // from 63: y 21.5 reads row 42, and y 18.5 reads row 45.
        auto probe = [&](float x, float y) { // design units, y up
            Uint8 r, g, b, a;
            SDL_GetRGBA(
                static_cast<Uint32*>(target->pixels)[(63 - static_cast<int>(y)) * 64 + static_cast<int>(x)],
                target->format, &r, &g, &b, &a);
            return SDL_Color{r, g, b, a};
        };
        // The picture spans design x 16..24, y 18..22; its top-left quarter is x 16..20, y 20..22.
        EXPECT_GT(probe(17, 21.5f).b, 200) << "top-left";
        EXPECT_GT(probe(23, 21.5f).g, 200) << "top-right";
        EXPECT_GT(probe(17, 18.5f).g, 200) << "bottom-left";
        EXPECT_LT(probe(17, 18.5f).b, 50);
    }
    Texture::releaseDeviceTextures(sdl);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

} // namespace
