/*
 * Composes 2-D placements: ApplyParent folds one parent into a child, and GetWorldTransform folds
 * the whole parent chain from the root down.
 */
#include "core/Transform.h"

#include "core/SineTable.h"

namespace QVX {

void STransform::ApplyParent(const STransform& p) {
    scale.x *= p.scale.x;
    scale.y *= p.scale.y;
    // Child x 10 under a parent at 100 with scale 2 lands at 120.
    position.x = position.x * p.scale.x + p.position.x;
    position.y = position.y * p.scale.y + p.position.y;
    if (p.angle != 0.0f) {
        float s, c;
        FastSinCos(p.angle, s, c);
        // Both offsets are taken before position changes, since each rotated coordinate needs the
        // unrotated pair.
        float dx = position.x - p.position.x;
        float dy = position.y - p.position.y;
        position.x = dx * c - dy * s + p.position.x;
        position.y = dy * c + dx * s + p.position.y;
    }
    angle += p.angle;
}

STransform STransform::GetWorldTransform() const {
    STransform out = *this;
    // A parent cycle in data would recurse forever; the chain depth is bounded.
    if (parent) {
        int depth = 0;
        const STransform* chain[256];
        // chain[0] is the direct parent; ancestors past the 256th are ignored.
        for (const STransform* t = parent; t && depth < 256; t = t->parent) chain[depth++] = t;
        STransform world = *chain[depth - 1];
        for (int i = depth - 2; i >= 0; --i) {
            STransform next = *chain[i];
            next.ApplyParent(world);
            world = next;
        }
        out.ApplyParent(world);
    }
    return out;
}

}  // namespace QVX
