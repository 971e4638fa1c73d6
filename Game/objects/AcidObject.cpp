/*
 * Ties the shrinking and the hiss to the work: its start plays the sound and queues the scaling, a
 * hit stops the sound.
 */
#include "objects/AcidObject.h"

#include "core/EngineServices.h"
#include "core/SoundManager.h"
#include "helpers/ActionQueue.h"
#include "helpers/ScaleToAction.h"

namespace helpers = QVX::stratum::helpers;

CAcidObject* CAcidObject::Create() { return CreateWidget<CAcidObject>(); }

void CAcidObject::OnWorkStarted() {
    QVX::SEngineServices::PlaySound(kSound);
    auto* queue = helpers::CActionQueue::Create();
    // Lasts 1.5 take times: 3 s for a take time of 2 s.
    queue->AddAction(
        new helpers::CScaleToAction(kShrinkTakeTimes * GetTakeTime(), this, QVX::Vector(0.0f, 0.0f, 0.0f), 17, 0.0f));
    AddChild(queue);
}

void CAcidObject::OnHit() {
    CImageObstacleObject::OnHit();
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds)
        sounds->Stop(kSound);
    else
        QVX::SEngineServices::ReportMissing("sound service", "'" + std::string(kSound) + "' not stopped");
}
