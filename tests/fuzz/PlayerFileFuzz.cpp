// The profile reader (the first four bytes stand for the ".size" companion, little-endian)
// and the values-file reader of the save folder, over the same bytes.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

#include "core/PlayersManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint32_t stored = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                            static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    std::vector<uint8_t> file(data + 4, data + size);
    QVX::CBasePlayer player;
    QVX::CPlayersManager::ReadProfile(file, stored, player, "fuzz");
    // Whatever was read must write again.
    pugi::xml_document doc;
    player.Save(doc);
    QVX::CPlayersManager::ReadValues(file, "fuzz");
    return 0;
}
