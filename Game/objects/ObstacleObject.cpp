/*
 * Runs the shared life of an obstacle from its table row, which is looked up once in the
 * constructor. A click sends the row's order, each stroke may sound and burst the effect, and the
 * end of the work plays a sound and then hides, fades or uncovers a look. Subclasses fill in the
 * main and second looks and call the protected helpers while they build them. The looks and the
 * effect may stay null, so the code that uses them here checks first.
 */
#include "objects/ObstacleObject.h"

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/NumberText.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "particles/EmmiterWidget.h"

using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::particles::CEmmiterWidget;
namespace helpers = QVX::stratum::helpers;

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr int kFadeModifier = 19;
constexpr int kSortedByLayer = 1;

}  // namespace

// The key must be in the obstacle table: an unknown one gives a null row, and the methods below
// read the row without a check.
CObstacleObject::CObstacleObject(const char* key) : m_row(FindObstacleRow(key)) {}

void CObstacleObject::OnClick() {
    CGameActionManager::GetInstance()->AddAction(this, m_row->kind, m_row->performer);
}

void CObstacleObject::OnHit() {
    if (m_row->strokeSound) QVX::SEngineServices::PlaySound(m_row->strokeSound);
    // Whole division: a pool of 20 shoots 6, and a pool under 3 shoots 0.
    if (m_row->effectBursts && m_effect) m_effect->Shoot(m_effect->GetCount() / 3);
}

std::string CObstacleObject::GetDescriptionId() const {
    std::string id = CBasePathObject::GetDescriptionId();
    // Worked out at each call, so the id follows the booster as it starts and ends.
    if (m_row->booster && IsBoosterOn(m_row->booster)) id += "_booster";
    return id;
}

bool CObstacleObject::IsBoosterOn(const char* booster) {
    return CGameBoosterManager::IsActiveInScene(booster);
}

void CObstacleObject::OnAddedToParent() {
    CBasePathObject::OnAddedToParent();
    if (m_row->depthDrop == 0) return;
    // A drop of 300 takes layer 1000 to 700, below an obstacle that started on the same layer with
    // a drop of 100 and stands at 900.
    SetLayer(GetLayer() - m_row->depthDrop);
    // The layer has just changed, so a parent that sorts by layer must place this child again;
    // under other sort modes the order is left alone.
    if (Widget* parent = GetParent(); parent && parent->GetSortMode() == kSortedByLayer) parent->SortChildren(this);
}

void CObstacleObject::OnWorkDone() {
    // Played before the switch, so a row's done sound is heard whichever ending it has,
    // WorkDone_Own and WorkDone_Nothing included.
    if (m_row->doneSound) QVX::SEngineServices::PlaySound(m_row->doneSound);
    switch (m_row->workDone) {
        case SObstacleRow::WorkDone_HideResource: HideResource(this); break;
        case SObstacleRow::WorkDone_FadeOut: {
            CActionQueue* queue = CActionQueue::Create();
            queue->AddAction(new helpers::CHideAction(kFadeSeconds, this, kFadeModifier, 0.0f));
            AddChild(queue);
            break;
        }
        case SObstacleRow::WorkDone_ShowSecond: {
            // Without a second look there is nothing to uncover, and the obstacle keeps the look
            // it has.
            if (!m_secondLook) break;
            CActionQueue* queue = CActionQueue::Create();
            queue->AddAction(new helpers::CShowAction(kFadeSeconds, m_secondLook, kFadeModifier, 0.0f));
            AddChild(queue);
            break;
        }
        default: break;
    }
}

void CObstacleObject::HideTransparent(Widget* widget) {
    widget->SetVisible(false);
    // Only alpha is changed, so the widget keeps its own red, green and blue for when it is shown
    // again.
    QVX::Color color = widget->GetOwnColor();
    color.SetA(0);
    widget->SetColor(color, true);
}

void CObstacleObject::ApplyCascade() {
    switch (m_row->cascade) {
        case SObstacleRow::Cascade_Self: SetCascadeColorChange(true); break;
        case SObstacleRow::Cascade_SelfAndContainer:
            SetCascadeColorChange(true);
            // The looks hang in the container, so it has to cascade too for a colour set on the
            // object to get through to them.
            GetObjectContainer()->SetCascadeColorChange(true);
            // Through black, so that every part takes the white that follows.
            SetColor(QVX::Color(0xFF000000u), true);
            SetColor(QVX::Color(0xFFFFFFFFu), true);
            break;
        default: break;
    }
}

void CObstacleObject::AddEffect() {
    // Without an effect file m_effect stays null, which OnHit checks before it shoots.
    if (!m_row->effectFile) return;
    m_effect = CEmmiterWidget::Create();
    m_effect->LoadFromFile(m_row->effectFile);
    if (m_row->effectPlays)
        m_effect->Play(0.0f);
    else
        m_effect->Stop();
    GetObjectContainer()->AddChild(m_effect);
}

// With a count of 5, "3" gives 3, while "5", "-1" and "abc" are reported and give 0. A missing
// attribute also gives 0 but is not reported, as it counts as the plain default.
int CObstacleObject::ReadBridgeType(const pugi::xml_node& node, int count, const std::string& type) {
    const pugi::xml_attribute attribute = node.attribute("bridge_type");
    if (!attribute) return 0;
    int32_t value = 0;
    if (!QVX::ReadIntText(attribute.value(), value)) {
        QVX::GetLog().WriteError("object " + type + ": \"bridge_type\" '" + attribute.value() +
                                 "' is not a whole number; type 0 is shown");
        return 0;
    }
    if (value < 0 || value >= count) {
        QVX::GetLog().WriteError("object " + type + ": \"bridge_type\" " + std::to_string(value) + " is none of 0 .. " +
                                 std::to_string(count - 1) + "; type 0 is shown");
        return 0;
    }
    return value;
}
