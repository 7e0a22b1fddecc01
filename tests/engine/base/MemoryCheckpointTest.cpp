// Kept pictures of the memory come back bit for bit in any order, also in a process forked
// from the one that kept them (and the other way round), and a budget too small for them all
// lets the least valuable go, never a more valuable one, and never half a picture.
#include "engine/base/MemoryCheckpoint.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::MemoryCheckpoint;

namespace {

constexpr std::size_t kPages = 8;
// In the program's own data, which every picture holds; the bytes expected are computed, not
// kept, since anything kept in this memory would go back with it.
alignas(65536) unsigned char gField[kPages * 65536];

std::size_t pageSize() {
    return std::size_t(sysconf(_SC_PAGESIZE));
}

unsigned char byteOf(int version, std::size_t page, std::size_t at) {
    return static_cast<unsigned char>(version * 31 + page * 7 + at % 251);
}

// Writes version `v` into the first `pages` pages of the field (the others stay as they are).
void write(int v, std::size_t pages) {
    for (std::size_t p = 0; p < pages; ++p)
        for (std::size_t at = 0; at < pageSize(); ++at)
            gField[p * pageSize() + at] = byteOf(v, p, at);
}

// Whether the field holds version `v` in its first `pages` pages and `rest` in the others.
bool holds(int v, std::size_t pages, int rest) {
    for (std::size_t p = 0; p < kPages; ++p)
        for (std::size_t at = 0; at < pageSize(); ++at)
            if (gField[p * pageSize() + at] != byteOf(p < pages ? v : rest, p, at)) return false;
    return true;
}

class MemoryCheckpointTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MemoryCheckpoint::prepare();
        if (!MemoryCheckpoint::available()) GTEST_SKIP() << "this build keeps no checkpoints";
        write(0, kPages);
    }
    void TearDown() override {
        MemoryCheckpoint::release();
        MemoryCheckpoint::setPictureBudget(0);
    }
};

TEST_F(MemoryCheckpointTest, PicturesComeBackBitForBitInAnyOrder) {
    MemoryCheckpoint::setPictureBudget(std::size_t(4) << 20);
    // Results are gathered on the stack, which no restore touches, and checked at the end.
    bool ok[12] = {};
    ok[0] = MemoryCheckpoint::keep(1, 1); // A: the field as it was at the first mark
    write(1, 3);
    ok[1] = MemoryCheckpoint::keep(2, 2); // B: three pages changed
    write(2, kPages);
    ok[2] = MemoryCheckpoint::mark(); // the one checkpoint, apart from the pictures
    write(3, 5);
    ok[3] = MemoryCheckpoint::restoreKept(2) && holds(1, 3, 0);
    ok[4] = MemoryCheckpoint::restoreKept(1) && holds(0, kPages, 0);
    ok[5] = MemoryCheckpoint::restoreKept(2) && holds(1, 3, 0);
    write(4, 2);
    ok[6] = MemoryCheckpoint::restoreKept(1) && holds(0, kPages, 0);
    // The mark is what `restore` goes back to, whatever pictures came back since.
    ok[7] = MemoryCheckpoint::restore() && holds(2, kPages, 2);
    ok[8] = MemoryCheckpoint::restoreKept(2) && holds(1, 3, 0);
    MemoryCheckpoint::forget(2);
    ok[9] = !MemoryCheckpoint::restoreKept(2) && holds(1, 3, 0);
    ok[10] = MemoryCheckpoint::restoreKept(1) && holds(0, kPages, 0);
    // Letting the checkpoint go starts everything anew: no picture of the old one holds.
    MemoryCheckpoint::release();
    ok[11] = !MemoryCheckpoint::keeps(1);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(ok[i]) << "step " << i;
}

TEST_F(MemoryCheckpointTest, ATinyBudgetLetsTheLeastValuablePictureGo) {
    // Room for five pages: pictures of three changed pages each fit one at a time.
    MemoryCheckpoint::setPictureBudget(5 * pageSize());
    bool ok[8] = {};
    ok[0] = MemoryCheckpoint::mark();
    write(1, 3);
    ok[1] = MemoryCheckpoint::keep(1, 1.0);
    write(2, 3);
    ok[2] = MemoryCheckpoint::keep(2, 2.0); // worth more: the first makes way
    ok[3] = !MemoryCheckpoint::keeps(1) && MemoryCheckpoint::keeps(2);
    write(3, 3);
    ok[4] = !MemoryCheckpoint::keep(3, 0.5);                     // worth less than what is kept: refused
    ok[5] = !MemoryCheckpoint::restoreKept(1) && holds(3, 3, 0); // gone: nothing changes
    ok[6] = MemoryCheckpoint::restoreKept(2) && holds(2, 3, 0);
    ok[7] = MemoryCheckpoint::pictureBytes() <= 5 * pageSize();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(ok[i]) << "step " << i;
}

TEST_F(MemoryCheckpointTest, APictureOneProcessKeptComesBackInAnotherForkedFromIt) {
    MemoryCheckpoint::setPictureBudget(std::size_t(4) << 20);
    ASSERT_TRUE(MemoryCheckpoint::mark());
    write(1, 3);
    ASSERT_TRUE(MemoryCheckpoint::keep(1, 1));
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        write(2, kPages);
        bool ok = MemoryCheckpoint::restoreKept(1) && holds(1, 3, 0);
        // The thread is still this process's own (the picture holds the other's record).
        ok = ok && pthread_kill(pthread_self(), 0) == 0;
        write(3, 5);
        ok = ok && MemoryCheckpoint::keep(2, 2);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not restore the picture";
    write(4, kPages);
    const bool back = MemoryCheckpoint::restoreKept(2) && holds(3, 5, 0);
    EXPECT_TRUE(back) << "the child's picture did not come back here";
    EXPECT_EQ(pthread_kill(pthread_self(), 0), 0);
}

} // namespace
