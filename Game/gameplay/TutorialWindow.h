#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/WidgetRef.h"
#include "helpers/WindowWidget.h"
#include "ui/TextButtonWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}

// The tutorial's steps over the level: each step is a full-screen part of the tutorial layout
// that fades in and waits for the player. A step with a target lets only the target (and the
// pause button) be pressed; pressing it ends the step and may chain to the next one. One window
// for the run, made on first use; the in-game scene resets it at each level start.
class CTutorialWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    static constexpr const char* kLayoutPath = "xml/screens/game/tutorial.xml";
    static constexpr int kSkipButtonTag = 100;
    // The next step that ends the chain.
    static constexpr int32_t kEndOfChain = 999;
    static constexpr const char* kVersionKey = "morvane_version";
    static constexpr const char* kBlockersKey = "tutorial_id_blockers";
    static constexpr float kFadeSeconds = 0.3f;
    // A step without target ends on a click only once its opacity is above this.
    static constexpr int kFullyShownOpacity = 250;
    static constexpr const char* kSkipTitle = "dialog_skip_tutorial_title";
    static constexpr const char* kSkipText = "dialog_skip_tutorial_text";

    static CTutorialWindow* Create();
    // The run's window, made on first use; never deleted.
    static CTutorialWindow* GetInstance();
    // The run's window when it was made, else null; never makes it.
    static CTutorialWindow* GetExisting();
    // For test runs whose resource cache goes before the run ends: the window is deleted.
    static void ReleaseShared();

    void Init() override;
    // Shows the step (next -1: none), unless the tutorial was skipped this level.
    void ShowStep(int32_t step, Widget* target, int32_t next);
    // Fades the current step's widget out; the step stays current.
    void HideCurrentStep();
    // No current step, no target, not shown, no step widget; nothing is hidden.
    void ClearStep();
    void ResetForLevel();
    // The shared dialog asks whether to skip the tutorial; yes skips it.
    void AskSkip();
    // No step is shown again until the next level start.
    void Skip();

    ReturnCodes OnMouseMove(const QVX::Vector& point) override;
    // Swallows presses that the step does not let through.
    ReturnCodes OnMouseDown(const QVX::Vector& point, int button) override;
    // Judges the release against the step, logging each decision.
    ReturnCodes OnMouseUp(const QVX::Vector& point, int button) override;
    // 2 while the current step freezes the level.
    ReturnCodes Update(float seconds) override;

    int32_t GetCurrentStep() const { return m_currentStep; }
    int32_t GetNextStep() const { return m_nextStep; }
    bool IsSkipped() const { return m_skipped; }
    // Shown by a step and not cleared since: the level's timers wait meanwhile.
    bool IsStepShown() const { return m_stepShown; }
    // Null when none or when it was released mid-step.
    Widget* GetTarget() const { return m_target.Get(); }
    Widget* GetStepWidget() const { return m_stepWidget.Get(); }
    Widget* GetSkipButton() const { return m_skipButton.Get(); }
    const std::vector<int32_t>& GetBlockers() const { return m_blockers; }
    bool IsBlockingStep(int32_t step) const;

    // The blockers list: none for an empty text, 0 for an empty item; an item that is no
    // number is reported and left out.
    static std::vector<int32_t> ParseBlockers(const std::string& text);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CTutorialWindow() = default;
    ~CTutorialWindow() override;

    // Leaves its parent; the next step puts it back among the scene's windows.
    void OnHidden() override;

private:
    // The built-in table of the first game version.
    void ApplyBuiltInStep(int32_t step);
    // The "tutorial_<n>_*" keys of later versions.
    void ApplyConfiguredStep(int32_t step);
    static Widget* ProfessionButton(int profession, bool report);
    static Widget* RecipeButton(int profession, int recipe, bool report);
    Widget* FindStepWidget(int32_t step);
    void FadeOut(Widget* step, QVX::stratum::helpers::CActionQueue* queue);
    bool IsOnPauseButton(const QVX::Vector& point) const;
    ReturnCodes Decide(const QVX::Vector& point, const char*& line);

    int32_t m_nextStep = -1;
    bool m_skipped = false;
    QVX::stratum::ui::CTextButtonWidget::Callback m_skipCallback;
    CWidgetRef<Widget> m_stepWidget;
    std::vector<int32_t> m_blockers;
    int32_t m_currentStep = -1;
    CWidgetRef<Widget> m_target;
    CWidgetRef<Widget> m_skipButton;
    bool m_stepShown = false;
};
