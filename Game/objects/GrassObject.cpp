/*
 * Makes the grass obstacle and starts its idle clip at a random progress.
 */
#include "objects/GrassObject.h"

#include "core/Random.h"
#include "helpers/ClipWidget.h"

CGrassObject* CGrassObject::Create() { return CreateWidget<CGrassObject>(); }

void CGrassObject::OnIdleClipStarted() {
    GetIdleClip()->SetProgress(static_cast<float>(QVX::Rand15()) / 32767.0f);
}
