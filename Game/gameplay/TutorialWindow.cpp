#include "gameplay/TutorialWindow.h"

// Stand-in bodies: the steps come with the tutorial's own work.
CTutorialWindow* CTutorialWindow::Create() { return CreateWidget<CTutorialWindow>(); }

CTutorialWindow* CTutorialWindow::GetInstance() {
    static CTutorialWindow* window = nullptr;
    if (!window) window = Create();
    return window;
}

void CTutorialWindow::Init() { CWindowWidget::Init(); }

void CTutorialWindow::ShowStep(int32_t step, Widget* target, int32_t next) {
    if (m_skipped) return;
    m_currentStep = step;
    m_target.Set(target);
    m_nextStep = next;
}

void CTutorialWindow::HideCurrentStep() {}

void CTutorialWindow::ClearStep() {
    m_currentStep = -1;
    m_target.Reset();
    m_stepWidget.Reset();
}

void CTutorialWindow::ResetForLevel() {
    ClearStep();
    m_nextStep = -1;
    m_skipped = false;
}
