#include "gameplay/QuestMark.h"

CQuestMark* CQuestMark::Create() { return CreateWidget<CQuestMark>(); }

void CQuestMark::SetReady() { m_ready = true; }

void CQuestMark::SetUnready() { m_ready = false; }

void CQuestMark::SetInstantReady() { m_ready = true; }

void CQuestMark::SetComplete() {
    m_complete = true;
    SetVisible(false);
}
