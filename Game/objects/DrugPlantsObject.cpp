/*
 * Runs the plants' cycle of harvest and regrowth. A click orders the master only while m_grown is
 * true; OnWorkDone clears it, and Update then counts m_remaining down until it sets it again. The
 * object is never replaced: the same flowers image is faded out and later scaled back up.
 */
#include "objects/DrugPlantsObject.h"

#include "gameplay/GameActionManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::ui::CImageWidget;
namespace helpers = QVX::stratum::helpers;
namespace ui = QVX::stratum::ui;

CDrugPlantsObject* CDrugPlantsObject::Create() { return CreateWidget<CDrugPlantsObject>(); }

void CDrugPlantsObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    m_base = CImageWidget::CreateWithTexture(kBaseImage);
    m_flowers = CImageWidget::CreateWithTexture(kFlowersImage);
    GetObjectContainer()->AddChild(m_base);
    GetObjectContainer()->AddChild(m_flowers);
    m_grown = true;
    m_remaining = 0.0f;
    m_productionTime = ConfiguredProductionTime();
}

// While the plants regrow, the answer is false with an empty list, so the refusal names no missing
// resource.
bool CDrugPlantsObject::PayRequirements(MissingList& missing, bool checkOnly) {
    if (!m_grown) {
        missing.clear();
        return false;
    }
    return CBasePathObject::PayRequirements(missing, checkOnly);
}

void CDrugPlantsObject::OnClick() {
    if (!m_grown) return;
    CGameActionManager::GetInstance()->AddAction(this, kMasterCarryKind, CGameActionManager::Performer_Master);
}

// m_grown stays true during the work, so Update does not count yet; the countdown begins only
// after OnWorkDone.
void CDrugPlantsObject::OnWorkStarted() {
    m_remaining = m_productionTime;
    if (!m_flowers) return;
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new helpers::CHideAction(5.0f, m_flowers, 0, -1.0f));
    AddChild(queue);
}

void CDrugPlantsObject::OnWorkDone() {
    // Filled again so that regrowth starts from the full time.
    m_remaining = m_productionTime;
    m_grown = false;
    SetCatchTouch(true);
    // The base marks the plants taken right after this, so they no longer block.
    SetTaked(false);
    GetProgressBar()->SetVisible(true);
    GetProgressBar()->SetPercent(false, 0.0f);
}

ui::ReturnCodes CDrugPlantsObject::Update(float seconds) {
    const ui::ReturnCodes result = CBasePathObject::Update(seconds);
    if (!CSceneDuskmoor::GetCurrent() || m_grown) return result;
    GetProgressBar()->SetVisible(true);
    // Plain frame time: regrowth ignores the working bonus and the boosters.
    m_remaining -= seconds;
    if (m_remaining <= 0.0f) {
        GetProgressBar()->SetVisible(false);
        m_remaining = 0.0f;
        // Orders are accepted from this frame on, while the flowers are still popping up.
        m_grown = true;
        if (m_flowers) {
            // Scaled to nothing first, so the fade-in shows no full-size flowers; they then grow
            // to 1.1 and settle at 1.0.
            m_flowers->SetScale(Vector(0.0f, 0.0f, 0.0f));
            CActionQueue* queue = CActionQueue::Create();
            queue->AddAction(new helpers::CShowAction(0.2f, m_flowers, 0, -1.0f));
            queue->AddAction(new helpers::CScaleToAction(0.25f, m_flowers, Vector(1.1f, 1.1f, 0.0f), 1, 0.25f));
            queue->AddAction(new helpers::CScaleToAction(0.15f, m_flowers, Vector(1.0f, 1.0f, 0.0f), 1, 0.1f));
            AddChild(queue);
        }
    }
    // The bar shows the share already regrown: with 20 seconds of production and 5 left, 1 - 5/20
    // gives 0.75.
    GetProgressBar()->SetPercent(false, 1.0f - m_remaining / m_productionTime);
    return result;
}
