#include "objects/BasePathObject.h"

#include "gameplay/GameAction.h"
#include "gameplay/QuestMark.h"

CBasePathObject* CBasePathObject::Create() { return CreateWidget<CBasePathObject>(); }

CBasePathObject::~CBasePathObject() = default;

void CBasePathObject::Init() {
    m_questMark = CQuestMark::Create();
    m_questMark->SetVisible(false);
    // A child, so it goes with the object.
    AddChild(m_questMark);
}

void CBasePathObject::SetLink(SGamePoint* p1, SGamePoint* p2, float percent) {
    m_p1 = p1;
    m_p2 = p2;
    m_percent = percent;
}

bool CBasePathObject::PayRequirements(MissingList& missing, bool checkOnly) {
    (void)missing;
    (void)checkOnly;
    return true;
}

void CBasePathObject::LoadFromNode(const pugi::xml_node& node) { (void)node; }

void CBasePathObject::UpdateRequirements() {}
