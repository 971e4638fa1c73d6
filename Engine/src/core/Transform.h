#pragma once
#include <cstdint>

#include "core/Vector.h"

namespace QVX {

// A 2-D placement relative to an optional parent transform (not owned).
struct STransform {
    uint32_t reserved0 = 0;
    Vector anchor;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    float angle = 0.0f;
    Vector scale{1.0f, 1.0f, 1.0f};
    Vector position;
    STransform* parent = nullptr;

    // Composes this transform with its parent's (scale, position, then rotation about the parent).
    void ApplyParent(const STransform& p);
    // This transform composed with the whole chain of parents, root first.
    STransform GetWorldTransform() const;
};

}  // namespace QVX
