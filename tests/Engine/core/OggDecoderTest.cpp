/*
 * Runs COggDecoder over sound fixtures held in memory and checks the size and content of the
 * samples it returns. Each test opens a decoder on the bytes of a string, which stays alive as
 * long as the decoder, and then reads by pieces or all at once. Rewinding, refused input and a
 * file cut short are covered as well.
 */
#include "core/OggDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TempDir.h"

using QVX::COggDecoder;

namespace {

std::string Fixture(const std::string& name) { return ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/sound/" + name); }

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

TEST(OggDecoder, DecodesWholeFileInFormat) {
    struct Case {
        const char* file;
        int channels;
        int frequency;
        size_t frames;
    } cases[] = {
        {"tone_440_05s.ogg", 1, 44100, 22050},
        {"stereo_03s.ogg", 2, 22050, 6615},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string ogg = Fixture(c.file);
        COggDecoder d;
        ASSERT_TRUE(d.Open(Bytes(ogg), ogg.size()));
        EXPECT_EQ(d.GetChannels(), c.channels);
        EXPECT_EQ(d.GetFrequency(), c.frequency);
        // Two bytes per sample: the mono tone gives 22050 * 1 * 2 = 44100 bytes, the stereo file
        // 6615 * 2 * 2 = 26460.
        EXPECT_EQ(d.ReadAll().size(), c.frames * c.channels * 2);
    }
}

TEST(OggDecoder, RewindGivesTheSameSamplesAgain) {
    const std::string ogg = Fixture("tone_660_02s.ogg");
    COggDecoder d;
    ASSERT_TRUE(d.Open(Bytes(ogg), ogg.size()));
    // Read in odd-sized pieces, as stream blocks do.
    std::vector<uint8_t> first(3000), again(3000);
    ASSERT_EQ(d.Read(first.data(), first.size()), first.size());
    // ReadAll continues from the current position, so it returns the 8820 - 3000 = 5820 bytes that
    // are left.
    std::vector<uint8_t> rest = d.ReadAll();
    EXPECT_EQ(first.size() + rest.size(), 4410u * 2);
    EXPECT_EQ(d.Read(again.data(), again.size()), 0u);  // at the end
    ASSERT_TRUE(d.Rewind());
    ASSERT_EQ(d.Read(again.data(), again.size()), again.size());
    EXPECT_EQ(first, again);
    // The tone is audible, not silence.
    int16_t peak = 0;
    for (size_t i = 0; i + 1 < first.size(); i += 2) {
        int16_t s;
        // Copied out because a byte buffer must not be read through an int16_t pointer.
        std::memcpy(&s, &first[i], 2);
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    }
    EXPECT_GT(peak, 12000);
}

TEST(OggDecoder, RefusesBytesThatAreNotOgg) {
    const std::string ogg = Fixture("tone_440_05s.ogg");
    // From nothing at all to a file that starts correctly and then turns into 0xFF bytes, so
    // looking at the first bytes alone is not enough to refuse them all.
    const std::string cases[] = {"", "plain text, not a sound", ogg.substr(0, 60), ogg.substr(0, 3000) + std::string(64, '\xff')};
    for (const std::string& bytes : cases) {
        COggDecoder d;
        EXPECT_FALSE(d.Open(Bytes(bytes), bytes.size()));
        EXPECT_FALSE(d.IsOpen());
        // Reading after a failed Open must give an empty result.
        EXPECT_TRUE(d.ReadAll().empty());
    }
}

TEST(OggDecoder, TruncatedBodyDecodesWhatIsThere) {
    const std::string ogg = Fixture("long_7s.ogg");
    // Cut inside the last page: the pages before it still decode.
    const std::string half = ogg.substr(0, ogg.size() * 9 / 10);
    COggDecoder d;
    ASSERT_TRUE(d.Open(Bytes(half), half.size()));
    const size_t n = d.ReadAll().size();
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, 336000u * 4);
    // A stream that ended early must still be able to go back to its start.
    EXPECT_TRUE(d.Rewind());
}
