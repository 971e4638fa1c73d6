#include "frontend/AnimationScene.h"

#include "core/Logger.h"
#include "ui/TextButtonWidget.h"

using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CTextButtonWidget;
using QVX::stratum::ui::CTextButtonWidget_EventType;

CAnimationScene* CAnimationScene::Create() { return CreateWidget<CAnimationScene>(); }

void CAnimationScene::Init() {
    LoadFromXML(kLayout);
    // The screen's own size and anchors are kept; only the scale is the scene's.
    m_stage = CBaseWidget::Create();
    m_stage->LoadFromXML(kAnimationLayout);
    m_stage->SetScale(QVX::Vector(kStageScale, kStageScale, 1.0f));
    AddChild(m_stage);

    auto* back = dynamic_cast<CTextButtonWidget*>(GetChildByName(kBackButtonName, true));
    if (!back) {
        QVX::GetLog().WriteError(std::string(kLayout) + " has no text button named '" + kBackButtonName + "'");
        return;
    }
    // Over the stage, whose emitters would cover it.
    back->BringToFront();
    back->SetCallback([this](CBaseWidget*, CTextButtonWidget_EventType type) {
        if (type != QVX::stratum::ui::TextButtonEvent_Clicked) return;
        if (m_change && !m_backScene.empty()) m_change(m_backScene);
        else QVX::GetLog().WriteError("the animation scene has nowhere to go back to");
    });
}

void CAnimationScene::SetBackTarget(std::string sceneName, SceneSwitch change) {
    m_backScene = std::move(sceneName);
    m_change = std::move(change);
}
