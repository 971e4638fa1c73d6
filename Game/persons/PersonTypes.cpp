/*
 * Ties type names to the Create functions of the person classes in the shared widget factory, so
 * that whoever asks the factory for a name gets a person without knowing its class.
 */
#include "persons/PersonTypes.h"

#include "gameplay/Field.h"
#include "gameplay/PersonsPool.h"
#include "persons/Frenky.h"
#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Morvane.h"
#include "persons/Mummy.h"
#include "persons/WalkingNPC.h"
#include "persons/Worker.h"
#include "ui/WidgetTypeFactory.h"

void RegisterPersonTypes() {
    auto& factory = QVX::stratum::ui::CWidgetTypeFactory::GetInstance();
    // These four names are constants of the pool and the field, so a change there carries over
    // here; the literals further down have no such tie.
    factory.Register(CPersonsPool::kMorvaneType, [] { return CMorvane::Create(); });
    factory.Register(CPersonsPool::kWorkerType, [] { return CWorker::Create(); });
    factory.Register(CField::kFrenkyType, [] { return CFrenky::Create(); });
    factory.Register(CField::kMasterType, [] { return CMaster::Create(); });
    // Persons of level scripts and of the guard tower.
    factory.Register("guard", [] { return CGuard::Create(); });
    factory.Register("mummy", [] { return CMummy::Create(); });
    factory.Register("walking_npc", [] { return CWalkingNPC::Create(); });
}
