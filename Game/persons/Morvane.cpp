#include "persons/Morvane.h"

#include "gameplay/GameAction.h"

CMorvane* CMorvane::Create() { return CreateWidget<CMorvane>(); }

void CMorvane::PlayRandomVoice() {}
