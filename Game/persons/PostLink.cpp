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
#include "gameplay/SceneDuskmoor.h"
#include "persons/Frenky.h"
#include "ui/WidgetTypeFactory.h"

using QVX::stratum::ui::CBaseWidget;

IFieldObject* CPostLink::Make(const char* type, CBaseWidget& person) {
    CBaseWidget* parent = person.GetParent();
    if (!parent) return nullptr;
    CBaseWidget* made = QVX::stratum::ui::CWidgetTypeFactory::GetInstance().CreateByName(type);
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

void CPostLink::EndOrders(IFieldObject* post) {
    if (post && CGameActionManager::GetInstance()->HasActionFor(post)) CFrenky::CancelOrderOnPost(post);
}
