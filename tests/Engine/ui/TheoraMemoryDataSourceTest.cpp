/*
 * Checks that a memory-backed data source hands out its bytes in order, stops at the end and copes
 * with positions and lengths out of range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ui/TheoraMemoryDataSource.h"

using QVX::stratum::ui::TheoraMemoryDataSource;

namespace {

TheoraMemoryDataSource MakeSource() {
    std::unique_ptr<uint8_t[]> data(new uint8_t[10]);
    // Each byte equals its offset, so a value read back tells where the read began.
    for (int i = 0; i < 10; ++i) data[size_t(i)] = uint8_t(i);
    return TheoraMemoryDataSource(std::move(data), 10, "ten");
}

TEST(TheoraMemoryDataSourceTest, AReadStraddlingTheEndGivesTheRest) {
    TheoraMemoryDataSource source = MakeSource();
    uint8_t out[8] = {};
    // From 7 only bytes 7, 8 and 9 remain, so a request for 8 yields 3.
    source.Seek(7);
    EXPECT_EQ(source.Read(out, 8), 3);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(source.Tell(), 10u);
    EXPECT_EQ(source.Read(out, 8), 0);
    EXPECT_EQ(source.GetSize(), 10u);
    EXPECT_EQ(source.GetName(), "ten");
}

TEST(TheoraMemoryDataSourceTest, ASeekPastTheEndIsClampedAndReadsNothing) {
    TheoraMemoryDataSource source = MakeSource();
    // The source holds only 0 to 9, so 0xEE shows whether a read touched the output.
    uint8_t out[8] = {0xEE};
    // Unclamped, size minus position would wrap and the copy run past the buffer.
    source.Seek(1000);
    EXPECT_EQ(source.Tell(), 10u);
    EXPECT_EQ(source.Read(out, 8), 0);
    EXPECT_EQ(out[0], 0xEE);
    source.Seek(0);
    EXPECT_EQ(source.Read(out, 0), 0);
    EXPECT_EQ(source.Read(out, -4), 0);
    EXPECT_EQ(source.Read(out, 4), 4);
}

}  // namespace
