#include "gameplay/SceneDuskmoor.h"

CSceneDuskmoor* CSceneDuskmoor::s_current = nullptr;

CSceneDuskmoor* CSceneDuskmoor::Create() { return CreateWidget<CSceneDuskmoor>(); }

void CSceneDuskmoor::Init() { s_current = this; }

CSceneDuskmoor::~CSceneDuskmoor() {
    if (s_current == this) s_current = nullptr;
}
