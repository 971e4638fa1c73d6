#pragma once
#include "core/Resource.h"

namespace QVX {

// The raw bytes of an OGG sound; the sound manager decodes them itself.
class COGGResource : public IResource {};

}  // namespace QVX
