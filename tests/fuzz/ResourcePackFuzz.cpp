#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ResourcePack.h"

// A pack held in memory: whatever the bytes, the reader must refuse or accept them without
// reading outside the buffer, and every accepted entry must lie inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QVX::CResourcePack pack;
    std::string error;
    if (!pack.Parse(data, size, error)) return 0;
    unsigned sum = 0;
    for (const auto& [path, entry] : pack.Index()) {
        if (static_cast<uint64_t>(entry.offset) + entry.size > size) std::abort();
        if (entry.size > 0) sum += data[entry.offset] + data[entry.offset + entry.size - 1];
        sum += static_cast<unsigned>(path.size());
    }
    for (const auto& [folder, files] : pack.Directories()) sum += static_cast<unsigned>(pack.ListDirectory(folder).size());
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
