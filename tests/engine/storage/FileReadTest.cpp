// Reading a whole file: every byte whatever its size, and the limit held whether the size is
// known beforehand or only found while reading (files that report no size).
#include "support/Sandbox.h"

#include "engine/storage/FileRead.h"

#include <gtest/gtest.h>

using namespace engine;
using korvo::test::Sandbox;

namespace {

class FileReadTest : public Sandbox {};

std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(FileReadTest, ReadsEveryByteAndRefusesWhatIsOverTheLimit) {
    const struct {
        const char* what;
        std::size_t size;
        std::size_t limit;
        bool ok;
    } cases[] = {
        {"empty", 0, 100, true},
        {"one byte", 1, 100, true},
        {"exactly the limit", 100, 100, true},
        {"one byte over the limit", 101, 100, false},
        {"larger than one read block", 200 * 1024 + 7, fileread::kResourceLimit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes(c.size, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        writeRaw(dir + "f", bytes);
        fileread::Result r = fileread::readAll(dir + "f", c.limit);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.tooLarge, !c.ok);
        EXPECT_EQ(asText(r.bytes), c.ok ? bytes : "");
    }
}

TEST_F(FileReadTest, AFileWithoutASizeIsReadToItsEndAndHeldToTheLimit) {
    // /proc files report a size of 0 and hold a few hundred bytes.
    fileread::Result all = fileread::readAll("/proc/self/status");
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_NE(asText(all.bytes).find("Name:"), std::string::npos);
    EXPECT_EQ(asText(all.bytes).back(), '\n') << "read to the end";

    fileread::Result cut = fileread::readAll("/proc/self/status", 16);
    EXPECT_FALSE(cut.ok);
    EXPECT_TRUE(cut.tooLarge);
    EXPECT_TRUE(cut.bytes.empty());
    EXPECT_NE(cut.error.find("larger than 16 bytes"), std::string::npos) << cut.error;
}
