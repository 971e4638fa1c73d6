// The game's profile reader over any document ("system" and "runner"), then its writer.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

#include "frontend/RunnerPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document file;
    if (!file.load_buffer(data, size)) return 0;
    CRunnerPlayer player;
    player.Load(file);
    // Whatever was read must write again.
    pugi::xml_document saved;
    player.Save(saved);
    return 0;
}
