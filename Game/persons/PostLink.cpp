/*
 * Gives a walking person a separate field object to be clicked on and keeps the two together. Make
 * builds the post through the widget factory and puts it into the person's parent; the later calls
 * look it up through a reference that turns null with the post, and then do nothing to it. Vanish
 * queues a fade on the person and, behind it, the end of the post's orders.
 */
#include "persons/PostLink.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/Logger.h"
#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "persons/Frenky.h"
#include "ui/WidgetTypeFactory.h"

using QVX::stratum::ui::CBaseWidget;

IFieldObject* CPostLink::Make(const char* type, CBaseWidget& person) {
    CBaseWidget* parent = person.GetParent();
    if (!parent) return nullptr;
    CBaseWidget* made = QVX::stratum::ui::CWidgetTypeFactory::GetInstance().CreateByName(type);
    // The cast also fails for a registered widget that is no field object, so `made` may still
    // exist below and has to be destroyed.
    auto* post = dynamic_cast<IFieldObject*>(made);
    if (!post) {
        static std::set<std::string> said;
        if (said.insert(type).second)
            QVX::GetLog().WriteError(std::string("Post type \"") + type +
                                     "\" is not a registered field object: the person has no post to click");
        if (made) made->Destroy();
        return nullptr;
    }
    made->SetPosition(person.GetPosition());
    parent->AddChild(made);
    m_post.Set(post);
    return post;
}

CBaseWidget* CPostLink::GetWidget() const { return dynamic_cast<CBaseWidget*>(m_post.Get()); }

// The position follows on every call, the layer only when the caller says so, since the caller
// decides when a re-sort is due.
void CPostLink::Follow(const QVX::Vector& position, bool relayer, int32_t layer) {
    CBaseWidget* post = GetWidget();
    if (!post) return;
    post->SetPosition(position);
    if (relayer) post->SetLayer(layer);
}

void CPostLink::SetClickable(bool clickable) {
    if (CBaseWidget* post = GetWidget()) {
        post->SetCatchTouch(clickable);
        post->SetDisabled(!clickable);
    }
}

void CPostLink::SetLayer(int32_t layer) {
    if (CBaseWidget* post = GetWidget()) post->SetLayer(layer);
}

void CPostLink::SetPointId(int32_t pointId) {
    IFieldObject* post = m_post.Get();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!post || !scene) return;
    const auto& points = scene->GetField().GetPoints();
    if (pointId >= 0 && size_t(pointId) < points.size()) post->SetPoint(points[size_t(pointId)]);
}

void CPostLink::Vanish(CBaseWidget& person, float seconds) {
    auto* queue = QVX::stratum::helpers::CActionQueue::Create();
    // A delay of -1 lets the callback wait until the fade has run its time.
    queue->AddAction(new QVX::stratum::helpers::CHideAction(seconds, &person, 0, -1.0f));
    const CWidgetRef<CBaseWidget> self(&person);
    // The link is a member of the person: alive as long as the person is.
    queue->AddAction(QVX::stratum::helpers::CCallbackAction::Create([self, this] {
        // Has to come first: the lines below read m_post through `this`, which is gone once the
        // person is.
        if (!self.Get()) return;
        EndOrders(m_post.Get());
        if (CBaseWidget* widget = GetWidget()) widget->SetCatchTouch(false);
    }));
    person.AddChild(queue);
}

void CPostLink::EndOrders(IFieldObject* post) {
    // The check keeps an order of the companion's on another object running when none is held for
    // this post.
    if (post && CGameActionManager::GetInstance()->HasActionFor(post)) CFrenky::CancelOrderOnPost(post);
}
