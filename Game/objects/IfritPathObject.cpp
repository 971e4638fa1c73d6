/*
 * Draws the ifrit as an image that sways by moving two corners of its mesh, and lets it burst into
 * particles. LoadVisuals builds the figure and an emitter shaped by the figure's alpha mask, and
 * OnAddedToParent takes the corner pointer. Update then sways the figure until Crash starts a
 * countdown, stretches it while that runs, and at the end hides it and fires the emitter.
 */
#include "objects/IfritPathObject.h"

#include <cmath>

#include "core/SineTable.h"
#include "core/Vector.h"
#include "managers/WidgetRegistry.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;
using QVX::stratum::particles::CEmmiterWidget;

CIfritPathObject* CIfritPathObject::Create() { return CreateWidget<CIfritPathObject>(); }

CIfritPathObject::~CIfritPathObject() = default;

void CIfritPathObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    Widget* container = GetObjectContainer();
    container->SetCatchTouch(true);
    // Loaded again (the editor), the old looks go first.
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    // The members are raw pointers, so the registry is asked whether the widget still lives before
    // it is touched.
    for (Widget* old : {static_cast<Widget*>(m_figure), static_cast<Widget*>(m_emitter)})
        if (old && registry.IsLive(old) && !old->IsReleased()) old->Destroy();

    m_figure = ui::CImageWidget::Create();
    m_figure->SetTexture(kFigurePath);
    // The old pointer led into the previous figure's mesh. It stays null, and the corners unmoved,
    // until OnAddedToParent fetches it again.
    m_corners = nullptr;
    m_swayTime = 0.0f;
    m_drift = 0.0f;
    SetResourceId(kResourceId);
    UpdateRequirements();

    m_emitter = CEmmiterWidget::Create();
    m_emitter->LoadFromFile(kEffectPath);
    m_emitter->SetZoneKind(CEmmiterWidget::Zone_Mask);
    const QVX::Vector size = m_figure->GetSize();
    if (const ui::CImageWidget::AlphaMask* mask = m_figure->UpdateAlphaMask()) m_emitter->SetMask(*mask, size.x, size.y);
    // Shifts the emitter back by half the figure's size: a figure of 100 by 80 puts it at (-50,
    // -40).
    m_emitter->SetPositionF(-size.x / 2.0f, -size.y / 2.0f, 0.0f);

    container->AddChild(m_figure);
    container->AddChild(m_emitter);
    m_bursting = false;
    m_burstLeft = 0.0f;
}

void CIfritPathObject::OnAddedToParent() {
    CBasePathObject::OnAddedToParent();
    if (m_figure) m_corners = m_figure->GetMesh().cornerOffsets;
}

void CIfritPathObject::Crash() {
    m_bursting = true;
    m_burstLeft = kBurstSeconds;
}

ui::ReturnCodes CIfritPathObject::Update(float seconds) {
    const ui::ReturnCodes result = CBasePathObject::Update(seconds);
    if (!m_figure) return result;
    if (!m_bursting) {
        m_swayTime += seconds;
        const float s = 4.0f * QVX::FastSin(m_swayTime);
        float e = 0.0f;
        // A still frame keeps the drift and leaves the lean out.
        if (seconds > 0.0f) {
            m_drift += 50.0f * QVX::FastCos(100.0f * seconds);
            // With a positive sway time the angle stays within a quarter turn, so the lean remains
            // under about 1.58 however far the drift runs.
            e = std::atan2(m_drift, m_swayTime);
        }
        if (m_corners) {
            // The two corners move in opposite directions: s = 4 puts them at -4 and 4, widening
            // that edge instead of shifting it.
            m_corners[0].x = -s;
            m_corners[1].x = s;
            m_corners[0].y = 1.6f * QVX::FastSin(m_swayTime) + e;
            m_corners[1].y = 1.6f * QVX::FastSin(1.35f * m_swayTime) - e;
        }
    } else {
        m_burstLeft -= seconds;
        if (m_burstLeft <= 0.0f) {
            m_burstLeft = 0.0f;
            m_bursting = false;
            m_figure->SetVisible(false);
            if (m_emitter) m_emitter->Shoot(m_emitter->GetCount());
        }
        // Corners move on from their last swayed place: a frame of 0.05 seconds gives b = 1, so
        // each goes 1.1 outwards in x and 1 down in value in y.
        const float b = 20.0f * seconds;
        if (m_corners) {
            m_corners[0].x -= 1.1f * b;
            m_corners[1].x += 1.1f * b;
            m_corners[0].y -= b;
            m_corners[1].y -= b;
        }
    }
    // Placing the figure again rebuilds its quad with the new offsets.
    m_figure->SetPosition(m_figure->GetPosition());
    m_figure->SetDirty(true);
    return result;
}
