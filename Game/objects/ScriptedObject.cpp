#include "objects/ScriptedObject.h"

CScriptedObject* CScriptedObject::Create() { return CreateWidget<CScriptedObject>(); }

void CScriptedObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    SetBehaviour("scripted");
    m_obstacle = true;
}

void CScriptedObject::OnHit() {}
