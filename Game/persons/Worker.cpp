#include "persons/Worker.h"

#include "gameplay/GameAction.h"

CWorker* CWorker::Create() { return CreateWidget<CWorker>(); }

void CWorker::SetAction(std::shared_ptr<SGameAction> action, bool marker) {
    (void)marker;
    m_action = std::move(action);
}

void CWorker::PlayRandomVoice() {}
