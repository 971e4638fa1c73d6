#include "frontend/SampleScene.h"

#include "core/Logger.h"
#include "helpers/ActionQueue.h"
#include "helpers/RotateByAction.h"
#include "ui/ImageWidget.h"

using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CRotateByAction;
using QVX::stratum::ui::CImageWidget;

namespace {

constexpr const char* kSpinnerName = "spinner";

}  // namespace

CSampleScene* CSampleScene::Create() { return CreateWidget<CSampleScene>(); }

void CSampleScene::Init() {
    LoadFromXML(kLayout);
    StartSpinner();
}

void CSampleScene::StartSpinner() {
    m_spinner = dynamic_cast<CImageWidget*>(GetChildByName(kSpinnerName, true));
    if (!m_spinner) {
        QVX::GetLog().WriteError(std::string(kLayout) + " has no image named '" + kSpinnerName + "'");
        return;
    }
    // One turn a pass, for ever: the queue runs with the scene's update, so a modal window stops it.
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new CRotateByAction(360.0f / kSpinSpeed, m_spinner, 360.0f, 0, -1.0f));
    queue->SetRepeatType(QVX::stratum::helpers::RepeatType_Unlimited, -1);
    m_spinner->AddChild(queue);
}
