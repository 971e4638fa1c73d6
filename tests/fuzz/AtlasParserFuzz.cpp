/*
 * Feeds bytes that load as XML to the texture manager's atlas parser, then asks it for one image.
 */
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

#include "core/TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    QVX::CTextureManager manager;
    manager.ParseAtlasDescription(doc, "atlases", "fuzz");
    manager.GetAtlasImage("images/a.png");
    return 0;
}
