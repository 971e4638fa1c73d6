/*
 * Ends the work on a mirror with a queue hung on the object as a child: cover fade, 0.8 second
 * pause, then HideResource.
 */
#include "objects/MirrorObject.h"

#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"

namespace helpers = QVX::stratum::helpers;

CMirrorObject* CMirrorObject::Create() { return CreateWidget<CMirrorObject>(); }

void CMirrorObject::OnWorkDone() {
    // The mirror's row says WorkDone_Own, so CObstacleObject's part of the end only plays the done
    // sound.
    CImageObstacleObject::OnWorkDone();
    constexpr float kCoverSeconds = 0.5f;
    auto* queue = helpers::CActionQueue::Create();
    // With no cover image the queue starts at the pause, and the mirror still goes.
    if (Widget* cover = GetSecondLook()) queue->AddAction(new helpers::CShowAction(kCoverSeconds, cover, 0, kCoverSeconds));
    queue->AddAction(new helpers::CSleepAction(0.8f));
    queue->AddAction(new helpers::CCallbackAction([this] { HideResource(this); }));
    AddChild(queue);
}
