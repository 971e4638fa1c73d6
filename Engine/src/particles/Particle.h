#pragma once
#include <cstdint>

#include "core/FloatColor.h"
#include "core/Matrix3.h"
#include "core/Mesh.h"
#include "core/Transform.h"
#include "core/Vector.h"

namespace QVX {
class CTexture;
}  // namespace QVX

namespace QVX::stratum::particles {

class CEmmiterWidget;

// What a particle is given at birth; the emitter draws every value from its ranges.
struct SParticleStart {
    float life = 0.0f;
    float angle = 0.0f;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float angularVelocity = 0.0f;
    // Start, mid and end side of the quad.
    Vector sizes;
    Vector position;
};

// One record of an emitter's pool: a textured quad that moves, turns, grows and fades over its life.
class CParticle {
public:
    CParticle();
    virtual ~CParticle();
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    // Owner (for its colours, alpha and stored world transform) and the pool's shared texture.
    void Attach(CEmmiterWidget* emitter, CTexture* texture);
    // Copies the emitter's three colours, takes the values, and builds this frame's quad at once.
    void Start(const SParticleStart& start);
    // Moves the particle on; true when it died in this step.
    bool Update(float seconds);
    void Kill() { m_alive = false; }

    bool IsAlive() const { return m_alive; }
    float GetAge() const { return m_age; }
    float GetLife() const { return m_life; }
    float GetSpeed() const { return m_speed; }
    float GetDirectionAngle() const { return m_angle; }
    const Vector& GetDirection() const { return m_direction; }
    const Vector& GetSizes() const { return m_sizes; }
    const Vector& GetPosition() const { return m_transform.position; }
    float GetCurrentSize() const { return m_size; }
    const FloatColor& GetCurrentColor() const { return m_color; }
    uint32_t GetPackedColor() const { return m_packedColor; }
    const CMesh& GetMesh() const { return m_mesh; }
    CTexture* GetTexture() const { return m_texture; }

private:
    void BuildQuad();

    CEmmiterWidget* m_emitter = nullptr;
    bool m_alive = false;
    float m_age = 0.0f;
    float m_life = 0.0f;
    FloatColor m_startColor, m_midColor, m_endColor;
    Vector m_direction;
    Vector m_sizes;
    float m_angle = 0.0f;
    float m_speed = 0.0f;
    float m_acceleration = 0.0f;
    float m_angularVelocity = 0.0f;
    FloatColor m_color;
    uint32_t m_packedColor = 0xFFFFFFFFu;
    float m_size = 0.0f;
    STransform m_transform;
    Matrix3 m_matrix;
    bool m_diedThisStep = false;
    CTexture* m_texture = nullptr;
    CMesh m_mesh;
    Vector m_corners[4];
};

}  // namespace QVX::stratum::particles
