#pragma once
#include <string>

#include "core/UVRect.h"
#include "core/Vector.h"

namespace QVX {

// One region of a texture atlas, found by the path of the image it was cut from.
struct SAtlasImage {
    std::string texturePath;  // atlases folder + "/" + the atlas texture's file name
    std::string atlasName;    // the description's file name without ".xml"
    SUVRect uv;               // widened by half a texel on every side
    Vector size;
    Vector baseSize;          // the whole source image
    Vector cellSize;
    Vector offset;            // where the region sits inside the source image
    bool flag = false;
};

}  // namespace QVX
