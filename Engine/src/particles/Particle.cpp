/*
 * Carries one pooled particle through its life and keeps a textured quad up to date for it. Attach
 * ties the record to its emitter; Start then fills it for a new life and calls Update with no time
 * passed, so the mesh is built before the first real step. Update ages and moves the particle,
 * blends colour and size, and ends in BuildQuad, which rewrites the four vertices under the
 * emitter's transform.
 */
#include "particles/Particle.h"

#include <cmath>

#include "core/SineTable.h"
#include "particles/EmmiterWidget.h"

namespace QVX::stratum::particles {

namespace {

float Lerp(float from, float to, float f) { return from + (to - from) * f; }

// Below 0 (or NaN) would be undefined to convert to a byte, above 255 would wrap.
uint32_t ToByte(float v) {
    if (!(v > 0.0f)) return 0u;
    if (v >= 255.0f) return 255u;
    return static_cast<uint32_t>(v);
}

}  // namespace

CParticle::CParticle() {
    m_mesh.CreateQuad();
    m_transform.scale = Vector(1.0f, 1.0f, 1.0f);
}

CParticle::~CParticle() = default;

// Comes before Start, which without an emitter leaves the three colours as they were. The parent
// stays null because BuildQuad applies the emitter's transform itself.
void CParticle::Attach(CEmmiterWidget* emitter, CTexture* texture) {
    m_emitter = emitter;
    m_texture = texture;
    m_transform.position = Vector();
    m_transform.parent = nullptr;
}

void CParticle::Start(const SParticleStart& start) {
    m_life = start.life;
    m_age = 0.0f;
    if (m_emitter) {
        m_startColor = m_emitter->GetStartColor();
        m_midColor = m_emitter->GetMidColor();
        m_endColor = m_emitter->GetEndColor();
    }
    m_angle = start.angle;
    m_direction = Vector(std::cos(start.angle), -std::sin(start.angle), 0.0f);
    m_speed = start.speed;
    m_acceleration = start.acceleration;
    m_angularVelocity = start.angularVelocity;
    m_sizes = start.sizes;
    m_transform.position = start.position;
    // A reused record must not keep the turn of its previous life.
    m_transform.angle = 0.0f;
    m_diedThisStep = false;
    m_alive = true;
    Update(0.0f);
}

// The died flag is cleared only in Start, so a life of 0 that ends inside Start is still reported
// by the next call.
bool CParticle::Update(float seconds) {
    m_age += seconds;
    // A life of 0 or less (or none at all) would make age / life NaN: such a particle is over at once.
    float progress = m_life > 0.0f ? m_age / m_life : 1.0f;
    if (!(progress < 1.0f)) {
        progress = 1.0f;
        m_alive = false;
        m_diedThisStep = true;
    }
    // Speed changes before position: at speed 100, acceleration 50 and a step of 0.1, it becomes
    // 105 and the particle moves 10.5.
    m_speed += m_acceleration * seconds;
    // Only a spinning particle passes its heading on to the quad; the others stay unturned
    // whatever their launch angle.
    if (m_angularVelocity != 0.0f) {
        m_angle += m_angularVelocity * seconds;
        float s, c;
        FastSinCos(m_angle, s, c);
        m_direction = Vector(c, -s, 0.0f);
        m_transform.angle = m_angle;
    }
    m_transform.position.x += m_direction.x * m_speed * seconds;
    m_transform.position.y += m_direction.y * m_speed * seconds;

    const FloatColor* from = &m_startColor;
    const FloatColor* to = &m_midColor;
    float sizeFrom = m_sizes.x, sizeTo = m_sizes.y;
    // Life 2 at age 1.5 gives progress 0.75 and f 0.5, halfway from mid to end. Both halves meet
    // in the mid values at 0.5, so nothing jumps there.
    float f = progress * 2.0f;
    if (progress > 0.5f) {
        from = &m_midColor;
        to = &m_endColor;
        sizeFrom = m_sizes.y;
        sizeTo = m_sizes.z;
        f = (progress - 0.5f) * 2.0f;
    }
    m_color.r = Lerp(from->r, to->r, f);
    m_color.g = Lerp(from->g, to->g, f);
    m_color.b = Lerp(from->b, to->b, f);
    m_color.a = Lerp(from->a, to->a, f);
    m_size = Lerp(sizeFrom, sizeTo, f);

    const float emitterAlpha = m_emitter ? float(m_emitter->GetColor().GetA()) : 255.0f;
    // Alpha was blended afresh above, so this factor does not build up over the steps: 200 under
    // an emitter alpha of 128 gives 100.4, packed as 100.
    m_color.a *= emitterAlpha / 255.0f;
    m_packedColor = ToByte(m_color.a) << 24 | ToByte(m_color.r) << 16 | ToByte(m_color.g) << 8 | ToByte(m_color.b);
    BuildQuad();
    return m_diedThisStep;
}

void CParticle::BuildQuad() {
    const float size = m_size;
    m_transform.anchor = Vector(size * 0.5f, size * 0.5f, 0.0f);
    m_transform.scale = Vector(1.0f, 1.0f, 1.0f);
    // A copy, because applying the parent to m_transform itself would add it again on each step.
    STransform t = m_transform;
    if (m_emitter) t.ApplyParent(m_emitter->GetStoredWorldTransform());
    m_matrix.SetFromTransform(t, true);

    m_corners[0] = Vector(0.0f, 0.0f, 0.0f);
    m_corners[1] = Vector(size, 0.0f, 0.0f);
    m_corners[2] = Vector(0.0f, size, 0.0f);
    m_corners[3] = Vector(size, size, 0.0f);
    // A mirroring parent would turn the triangles around; the corners go to permuted slots so
    // the winding stays, each keeping its own texture corner.
    static const int kSlots[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
    const int* slot = kSlots[(t.scale.x < 0.0f ? 1 : 0) + (t.scale.y < 0.0f ? 2 : 0)];
    static const float kU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static const float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float* m = m_matrix.m;
    for (int i = 0; i < 4; ++i) {
        SVertex v;
        v.x = m[0] * m_corners[i].x + m[2] * m_corners[i].y + m[4];
        v.y = m[1] * m_corners[i].x + m[3] * m_corners[i].y + m[5];
        v.z = 0.0f;
        v.color = m_packedColor;
        v.u = kU[i];
        v.v = kV[i];
        m_mesh.vertices[slot[i]] = v;
    }
    m_mesh.dirty = true;
}

}  // namespace QVX::stratum::particles
