// The replay record reader: whatever it accepts must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<QVX::stratum::helpers::SReplayEvent> events;
    std::string error;
    if (!replayfile::Parse(data, size, events, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::vector<uint8_t> again = replayfile::Encode(events);
    if (again.size() != size || (size && std::memcmp(again.data(), data, size) != 0)) std::abort();
    return 0;
}
