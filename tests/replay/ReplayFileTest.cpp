/*
 * Tests how replay events become bytes, survive a trip through a file, and are refused when
 * malformed. Events built by Make go through Encode, or Save and Load; the parameterised suite
 * hands raw bytes, partly from Record, straight to Parse.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ReplayFile.h"
#include "TempDir.h"

using QVX::stratum::helpers::SReplayEvent;

namespace {

SReplayEvent Make(int32_t type, float wait, int32_t button, float x, float y) {
    SReplayEvent e;
    e.type = type;
    e.wait = wait;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}

struct BadFile {
    std::string name;
    std::vector<uint8_t> bytes;
    // A fragment that the error text must contain, not the whole message.
    std::string says;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadFile's namespace;
// failures then show the name instead of the bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// One 24-byte record with the type at offset 0 and the wait at 4. The wait comes as raw bits so
// that a NaN can be given exactly.
std::vector<uint8_t> Record(uint32_t type, uint32_t wait) {
    std::vector<uint8_t> r(24, 0);
    std::memcpy(r.data(), &type, 4);
    std::memcpy(r.data() + 4, &wait, 4);
    return r;
}

}  // namespace

// The bytes are fixed: a record written on one machine replays on another.
TEST(ReplayFile, RecordsAreLittleEndianInFieldOrder) {
    const std::vector<uint8_t> bytes = replayfile::Encode({Make(SReplayEvent::MouseDown, 0.0f, 1, 1.0f, -2.0f)});
    // In fours: type 2, wait 0, button 1, then 1.0f (0x3f800000) and -2.0f (0xc0000000) with the
    // low byte first, and four zero bytes.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                           0, 0, 0x80, 0x3f, 0, 0, 0, 0xc0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST(ReplayFile, WrittenFileReadsBack) {
    const std::vector<SReplayEvent> events = {Make(SReplayEvent::Wait, 0.25f, 0, 0, 0),
                                              Make(SReplayEvent::MouseMove, 0, 0, 120.0f, -33.0f),
                                              Make(SReplayEvent::MouseUp, 0, 3, 5.0f, 6.0f),
                                              Make(SReplayEvent::KeyDown, 0, 65, 97.0f, 0)};
    TempDir dir;
    const std::string path = (dir.Path() / "play.rec").string();
    std::string error;
    ASSERT_TRUE(replayfile::Save(path, events, error)) << error;
    std::vector<SReplayEvent> read;
    ASSERT_TRUE(replayfile::Load(path, read, error)) << error;
    ASSERT_EQ(read.size(), events.size());
    // Compares bits, so even a float off in its last place fails; the size check before it keeps
    // memcmp in range.
    EXPECT_EQ(std::memcmp(read.data(), events.data(), sizeof(SReplayEvent) * events.size()), 0);
}

class ReplayFileBad : public testing::TestWithParam<BadFile> {};

TEST_P(ReplayFileBad, IsRefusedWithAMessage) {
    // Starts with one event to show that a refused input leaves the caller's list at its old size.
    std::vector<SReplayEvent> events = {Make(SReplayEvent::Wait, 1.0f, 0, 0, 0)};
    std::string error;
    EXPECT_FALSE(replayfile::Parse(GetParam().bytes.data(), GetParam().bytes.size(), events, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(events.size(), 1u);
}

// 23 and 25 bytes lie on either side of one whole record. As floats, 0x7fc00000 is a NaN and
// 0xbf800000 is -1.0; 0xffffffff read as a signed type is -1.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayFileBad,
                         testing::Values(BadFile {"Short", std::vector<uint8_t>(23, 0), "not a whole number"},
                                         BadFile {"OneByteOver", std::vector<uint8_t>(25, 0), "not a whole number"},
                                         BadFile {"TypeSix", Record(6, 0), "unknown type 6"},
                                         BadFile {"NegativeType", Record(0xffffffffu, 0), "unknown type -1"},
                                         BadFile {"NanWait", Record(3, 0x7fc00000u), "not a usable number"},
                                         BadFile {"NegativeWait", Record(3, 0xbf800000u), "not a usable number"}),
                         [](const testing::TestParamInfo<BadFile>& i) { return i.param.name; });

TEST(ReplayFile, MissingFileIsReportedNotThrown) {
    TempDir dir;
    std::vector<SReplayEvent> events;
    std::string error;
    // The message is looked for on standard output, so capture has to begin before Load runs.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(replayfile::Load((dir.Path() / "none.rec").string(), events, error));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("cannot be opened"), std::string::npos) << out;
}
