/*
 * Takes a search place through its hidden, shown and finished states. In a level LoadVisuals
 * leaves it transparent, scaled to zero and untouchable; Show reverses all three, and Hide fades
 * it out again and marks it taken. In quest-mark mode a mark is put over the place when it joins
 * its parent, and both ways of finishing, OnWorkDone and Hide, complete that mark.
 */
#include "objects/SearchPlaceObject.h"

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/ValuesStore.h"
#include "gameplay/QuestMark.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"

namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

namespace {

constexpr int kFadeModifier = 17;

}  // namespace

CSearchPlaceObject* CSearchPlaceObject::Create() { return CreateWidget<CSearchPlaceObject>(); }

void CSearchPlaceObject::LoadVisuals(const pugi::xml_node& node) {
    CImageObstacleObject::LoadVisuals(node);
    if (Widget* image = GetMainLook()) image->SetLayer(kImageLayer);
    // With no config the version stays 1 and the mode is off; 3 is the first value that turns it
    // on.
    int version = 1;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetInt("morvane_version", version);
    m_questMarkMode = version > 2;
    // With no current scene the place keeps its loaded look and stays visible.
    if (!CSceneDuskmoor::GetCurrent()) return;
    SetCatchTouch(false);
    QVX::Color color = GetOwnColor();
    color.SetA(0);
    SetColor(color, true);
    SetScaleF(0.0f, 0.0f, 0.0f);
    OnScaleChanged();
}

void CSearchPlaceObject::OnAddedToParent() {
    CImageObstacleObject::OnAddedToParent();
    // The mode is read in LoadVisuals, so loading has to come before the place joins its parent,
    // or no mark is set up.
    if (!m_questMarkMode) return;
    ActivateQuestMark();
    GetQuestMark()->SetPositionF(0.0f, -35.0f, 0.0f);
}

void CSearchPlaceObject::CompleteQuestMark() {
    if (m_questMarkMode) GetQuestMark()->SetComplete();
}

void CSearchPlaceObject::OnWorkDone() {
    CImageObstacleObject::OnWorkDone();
    CompleteQuestMark();
}

void CSearchPlaceObject::Show(bool instant) {
    SetCatchTouch(true);
    if (instant) {
        QVX::Color color = GetOwnColor();
        color.SetA(255);
        SetColor(color, true);
        SetScaleF(1.0f, 1.0f, 1.0f);
        return;
    }
    QVX::SEngineServices::PlaySound("game_2_common_search_place");
    auto* queue = helpers::CActionQueue::Create();
    queue->AddAction(new helpers::CShowAction(kFadeSeconds, this, kFadeModifier, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(kFadeSeconds, this, Vector(1.0f, 1.0f, 0.0f), kFadeModifier, 0.0f));
    AddChild(queue);
}

void CSearchPlaceObject::Hide() {
    SetCatchTouch(false);
    // Taken at once, not when the fade ends, so code that asks IsTaked sees the place gone while
    // it is still fading.
    SetTaked(true);
    auto* queue = helpers::CActionQueue::Create();
    queue->AddAction(new helpers::CHideAction(kFadeSeconds, this, kFadeModifier, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(kFadeSeconds, this, Vector(0.0f, 0.0f, 0.0f), kFadeModifier, 0.0f));
    AddChild(queue);
    CompleteQuestMark();
}
