#include "frontend/AnimationScene.h"

#include "core/Logger.h"
#include "ui/TextButtonWidget.h"

using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CTextButtonWidget;
using QVX::stratum::ui::CTextButtonWidget_EventType;

CAnimationScene* CAnimationScene::Create(std::string frameLayout, std::string screenLayout, float scale) {
    // The layouts must be known before Init loads them.
    auto* scene = new CAnimationScene();
    scene->m_frameLayout = std::move(frameLayout);
    scene->m_screenLayout = std::move(screenLayout);
    scene->m_scale = scale;
    scene->Init();
    RegisterWidget(scene);
    return scene;
}

void CAnimationScene::Init() {
    LoadFromXML(m_frameLayout);
    // The screen's own size and anchors are kept; only the scale is the scene's.
    m_stage = CBaseWidget::Create();
    m_stage->LoadFromXML(m_screenLayout);
    m_stage->SetScale(QVX::Vector(m_scale, m_scale, 1.0f));
    AddChild(m_stage);

    auto* back = dynamic_cast<CTextButtonWidget*>(GetChildByName(kBackButtonName, true));
    if (!back) {
        QVX::GetLog().WriteError(m_frameLayout + " has no text button named '" + kBackButtonName + "'");
        return;
    }
    // Over the stage, whose emitters would cover it.
    back->BringToFront();
    back->SetCallback([this](CBaseWidget*, CTextButtonWidget_EventType type) {
        if (type != QVX::stratum::ui::TextButtonEvent_Clicked) return;
        if (m_change && !m_backScene.empty()) m_change(m_backScene);
        else QVX::GetLog().WriteError("the scene of " + m_screenLayout + " has nowhere to go back to");
    });
}

void CAnimationScene::SetBackTarget(std::string sceneName, SceneSwitch change) {
    m_backScene = std::move(sceneName);
    m_change = std::move(change);
}
