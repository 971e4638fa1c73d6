#include "particles/Particle.h"

#include "particles/EmmiterWidget.h"

namespace QVX::stratum::particles {

CParticle::CParticle() { m_mesh.CreateQuad(); }
CParticle::~CParticle() = default;

void CParticle::Attach(CEmmiterWidget* emitter, CTexture* texture) {
    m_emitter = emitter;
    m_texture = texture;
}

void CParticle::Start(const SParticleStart& start) {
    m_life = start.life;
    m_alive = true;
}

bool CParticle::Update(float seconds) {
    m_age += seconds;
    return false;
}

void CParticle::BuildQuad() {}

}  // namespace QVX::stratum::particles
