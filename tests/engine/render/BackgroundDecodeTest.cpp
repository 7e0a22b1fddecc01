// Pictures decoded on worker threads: every result reaches the one who asks for it, asking
// never waits behind the queue, and a frame starts with nothing left half-decoded.
#include "engine/render/BackgroundDecode.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace decode = engine::backgrounddecode;

namespace {

// A 1-pixel-high surface `width` wide: which decode made it shows in its size.
decode::Decode making(int width) {
    return [width] { return SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32); };
}

TEST(BackgroundDecode, EachAskerGetsItsOwnPictureOnceWhateverTheOrder) {
    std::vector<decode::Decode> results;
    for (int i = 1; i <= 40; ++i)
        results.push_back(decode::start(making(i)));
    // Asked for from last to first: some are done, some running, some not begun.
    for (int i = 40; i >= 1; --i) {
        SDL_Surface* s = results[std::size_t(i - 1)]();
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->w, i);
        SDL_FreeSurface(s);
        EXPECT_EQ(results[std::size_t(i - 1)](), nullptr) << "a surface is handed over once";
    }
    decode::finishAll();
    EXPECT_EQ(decode::pending(), 0);
}

TEST(BackgroundDecode, AskingForOneNotBegunDecodesItAtOnceWhileTheWorkersAreBusy) {
    // Blockers hold every worker (there are at most a few); the picture asked for must not
    // wait for them.
    if (decode::workers() == 0) GTEST_SKIP() << "one core: every picture is decoded when asked for";
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> blockersRun{0};
    std::vector<decode::Decode> blockers;
    for (int i = 0; i < 8; ++i) {
        blockers.push_back(decode::start([&] {
            ++blockersRun;
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return release; });
            return static_cast<SDL_Surface*>(nullptr);
        }));
    }
    decode::Decode wanted = decode::start(making(7));
    SDL_Surface* s = wanted();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 7);
    SDL_FreeSurface(s);
    EXPECT_LT(blockersRun.load(), 8) << "the blockers were still queued or waiting";
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    decode::finishAll(); // runs the blockers still queued here, and waits for the rest
    EXPECT_EQ(blockersRun.load(), 8);
    EXPECT_EQ(decode::pending(), 0);
}

TEST(BackgroundDecode, FinishingAllLeavesEveryResultReadyAndFreesThoseNobodyWants) {
    std::atomic<int> made{0};
    std::vector<decode::Decode> kept;
    for (int i = 0; i < 20; ++i) {
        decode::Decode d = decode::start([&made] {
            ++made;
            return SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        });
        if (i % 2) kept.push_back(std::move(d)); // the others are dropped unasked (freed by the queue)
    }
    decode::finishAll();
    EXPECT_EQ(decode::pending(), 0);
    EXPECT_EQ(made.load(), 20) << "every queued decode ran before the frame";
    for (decode::Decode& d : kept) {
        SDL_Surface* s = d();
        ASSERT_NE(s, nullptr);
        SDL_FreeSurface(s);
    }
}

} // namespace
