/*
 * Sounds the fight for as long as a mummy's post is worked: the start plays it, and the end stops
 * it after telling the mummy, if there is one, to disappear.
 */
#include "objects/MummyPathObject.h"

#include "core/EngineServices.h"
#include "core/SoundManager.h"

CMummyPathObject* CMummyPathObject::Create() { return CreateWidget<CMummyPathObject>(); }

void CMummyPathObject::OnWorkStarted() {
    QVX::SEngineServices::PlaySound(kFightSound);
    PlaceProgressBar();
}

void CMummyPathObject::OnWorkDone() {
    if (IPostPerson* mummy = GetPostPerson()) mummy->Disappear();
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds) sounds->Stop(kFightSound);
}
