#include "particles/EmmiterWidget.h"

#include "particles/Particle.h"

namespace QVX::stratum::particles {

CEmmiterWidget* CEmmiterWidget::Create() { return CreateWidget<CEmmiterWidget>(); }

CEmmiterWidget::~CEmmiterWidget() { FreePool(); }

void CEmmiterWidget::Init() {
    CBaseWidget::Init();
    m_stopped = true;
    SetUpdatable(true);
}

void CEmmiterWidget::ParseXMLAttributes(const pugi::xml_node& node) { (void)node; }
ui::ReturnCodes CEmmiterWidget::Update(float seconds) { (void)seconds; return ui::ReturnCodes_NotHandled; }
ui::ReturnCodes CEmmiterWidget::Draw(CRenderState& state) { (void)state; return ui::ReturnCodes_NotHandled; }
void CEmmiterWidget::LoadFromFile(const std::string& path) { (void)path; }
void CEmmiterWidget::Play(float seconds) {
    m_playTime = seconds;
    m_stopped = false;
    m_accumulator = 0.0f;
}
void CEmmiterWidget::Stop() {
    m_stopped = true;
    m_accumulator = 0.0f;
}
void CEmmiterWidget::Shoot(int32_t n) { Emit(0.0f, n); }
void CEmmiterWidget::ClearParticles() { m_liveCount = 0; }
void CEmmiterWidget::SetColors(Color, Color, Color) {}
void CEmmiterWidget::Emit(float, int32_t) {}
void CEmmiterWidget::SetPointList(std::vector<Vector> points) { m_points = std::move(points); m_pointIndex = 0; }
void CEmmiterWidget::SetMask(Mask mask, float width, float height) {
    m_mask = std::move(mask);
    m_maskWidth = width;
    m_maskHeight = height;
}
bool CEmmiterWidget::ReadFile(const std::string&) { return false; }
void CEmmiterWidget::BuildPool(int32_t, const std::string&) {}
void CEmmiterWidget::FreePool() { m_pool.clear(); }
void CEmmiterWidget::StoreWorldTransform() {}
bool CEmmiterWidget::StartPosition(float, Vector&) { return false; }
bool CEmmiterWidget::MaskPosition(Vector&) { return false; }

}  // namespace QVX::stratum::particles
