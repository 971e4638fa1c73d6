/*
 * Turns a guard into something the player can click: a click queues an order, and the work hooks
 * start and end the fight. The guard is reached through m_person, which may go null, so the hooks
 * test it before use. Init loads the visuals, which clears that reference, so SetPerson has to
 * come afterwards.
 */
#include "objects/GuardPathObject.h"

#include <pugixml.hpp>

#include "core/EngineServices.h"
#include "core/SoundManager.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/SliderWidget.h"

CGuardPathObject* CGuardPathObject::Create() { return CreateWidget<CGuardPathObject>(); }

void CGuardPathObject::Init() {
    CBasePathObject::Init();
    LoadVisuals(pugi::xml_node());
    SetListener([this](Widget*, QVX::stratum::ui::CBaseWidget_EventType kind,
                       QVX::stratum::ui::CBaseWidget_EventData data) { return HandleEvent(kind, data); });
}

void CGuardPathObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    GetObjectContainer()->SetCatchTouch(true);
    SetCatchTouch(true);
    SetResourceId(m_resource);
    UpdateRequirements();
    m_person.Reset();
}

CBasePathObject::Widget* CGuardPathObject::GetPerson() const {
    IPostPerson* person = m_person.Get();
    return person ? person->GetPersonWidget() : nullptr;
}

void CGuardPathObject::OnClick() { CGameActionManager::GetInstance()->AddAction(this, m_orderKind, kCompanionPerformer); }

void CGuardPathObject::PlaceProgressBar() {
    Widget* bar = GetProgressBar();
    bar->MoveToParent(this, true);
    // The record's position is meant relative to the post, so the bar is parented here before it
    // is placed. With no scene or no overlay it stays on the post.
    if (const SObjectConfig* config = GetTemplate()) bar->SetPosition(config->progressBar);
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent())
        if (Widget* overlay = scene->GetOverlayContainer()) bar->MoveToParent(overlay, true);
}

void CGuardPathObject::OnWorkStarted() {
    // An idle or deleted guard has no building to let go, so the fight then starts without
    // touching one.
    if (IPostPerson* guard = m_person.Get(); guard && guard->IsBusy()) {
        // The companion got there first: the building keeps its level.
        guard->SetBusy(false);
        if (IFieldObject* building = guard->GetPathObject()) {
            building->SetDamaged(false);
            building->ResetWork();
        }
    }
    PlaceProgressBar();
    QVX::SEngineServices::PlaySound(kFightSound);
}

void CGuardPathObject::OnWorkDone() {
    if (IPostPerson* guard = m_person.Get()) guard->Disappear();
    HideSelection(false);
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds) sounds->Stop(kFightSound);
}
