#pragma once
#include <cstdint>
#include <vector>

#include "gameplay/WidgetRef.h"
#include "helpers/WindowWidget.h"

// The tutorial's steps over the level: each step is a full-screen part of the tutorial layout
// that fades in and waits for the player. A step with a target lets only the target (and the
// pause button) be pressed; pressing it ends the step and may chain to the next one. One window
// for the run, made on first use; the in-game scene resets it at each level start.
class CTutorialWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    static constexpr const char* kLayoutPath = "xml/screens/game/tutorial.xml";
    static constexpr int kSkipButtonTag = 100;
    // The next step that ends the chain.
    static constexpr int32_t kEndOfChain = 999;

    static CTutorialWindow* Create();
    // The run's window, made on first use; never deleted.
    static CTutorialWindow* GetInstance();

    void Init() override;
    // Shows the step (next -1: none), unless the tutorial was skipped this level.
    void ShowStep(int32_t step, Widget* target, int32_t next);
    // Fades the current step's widget out; the step stays current.
    void HideCurrentStep();
    // No current step, no target, not shown, no step widget; nothing is hidden.
    void ClearStep();
    void ResetForLevel();

    int32_t GetCurrentStep() const { return m_currentStep; }
    int32_t GetNextStep() const { return m_nextStep; }
    bool IsSkipped() const { return m_skipped; }
    // Null when none or when it was released mid-step.
    Widget* GetTarget() const { return m_target.Get(); }
    Widget* GetStepWidget() const { return m_stepWidget.Get(); }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CTutorialWindow() = default;
    ~CTutorialWindow() override = default;

private:
    int32_t m_nextStep = -1;
    bool m_skipped = false;
    CWidgetRef<Widget> m_stepWidget;
    std::vector<int32_t> m_blockers;
    int32_t m_currentStep = -1;
    CWidgetRef<Widget> m_target;
    CWidgetRef<Widget> m_skipButton;
};
