#include "persons/PersonTypes.h"

#include "gameplay/Field.h"
#include "gameplay/PersonsPool.h"
#include "persons/Frenky.h"
#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Morvane.h"
#include "persons/Worker.h"
#include "ui/WidgetTypeFactory.h"

void RegisterPersonTypes() {
    auto& factory = QVX::stratum::ui::CWidgetTypeFactory::GetInstance();
    factory.Register(CPersonsPool::kMorvaneType, [] { return CMorvane::Create(); });
    factory.Register(CPersonsPool::kWorkerType, [] { return CWorker::Create(); });
    factory.Register(CField::kFrenkyType, [] { return CFrenky::Create(); });
    factory.Register(CField::kMasterType, [] { return CMaster::Create(); });
    factory.Register("guard", [] { return CGuard::Create(); });
}
