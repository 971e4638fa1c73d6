/*
 * Gives level scripts a blocking object to drive: loading turns it into a touchable obstacle, and
 * OnHit plays the hit sound that SetHitSound last stored.
 */
#include "objects/ScriptedObject.h"

#include "core/EngineServices.h"
#include "core/SoundManager.h"
#include "ui/ImageWidget.h"

CScriptedObject* CScriptedObject::Create() { return CreateWidget<CScriptedObject>(); }

void CScriptedObject::LoadVisuals(const pugi::xml_node& node) {
    (void)node;
    SetBehaviour("scripted");
    // Loading sets the flag again, so a SetObstacle(false) made earlier is lost.
    m_obstacle = true;
    // The level scripts build its looks in the game; the editor needs something to pick.
    if (IsEditorOpen()) GetObjectContainer()->AddChild(CreatePlaceholderImage());
    GetObjectContainer()->SetCatchTouch(true);
}

void CScriptedObject::OnHit() {
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    if (!sounds) {
        QVX::SEngineServices::ReportMissing("sound service", "'" + m_hitSound + "' not played");
        return;
    }
    // A name the sound table lacks is skipped without a message; only a missing sound service is
    // reported.
    if (sounds->GetSound(m_hitSound)) sounds->Play(m_hitSound);
}
