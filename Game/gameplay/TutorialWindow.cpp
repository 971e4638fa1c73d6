/*
 * Leads the player through tutorial steps laid over a level. ShowStep makes a step current, takes
 * its target and follow-up from the built-in table or the configuration, and fades its widget in.
 * Decide then judges a mouse release: it swallows it, lets it through, or ends the step and calls
 * ShowStep for the next one. The step's number, target, widget, follow-up and shown flag are
 * shared by the input handlers and Update, so they have to change together. Once Skip has run,
 * ShowStep shows nothing until ResetForLevel or Init clears the flag.
 */
#include "gameplay/TutorialWindow.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/ValuesStore.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "ui/ButtonWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

namespace {

// Filled by GetInstance only. The destructor empties it, so GetExisting cannot return a deleted
// window.
CTutorialWindow* s_shared = nullptr;

void Report(const std::string& what) { QVX::GetLog().WriteError("Tutorial: " + what); }

int Version() { return ConfigInt(CTutorialWindow::kVersionKey, 1); }

// For example, step 12 and the field "next" give "tutorial_12_next".
std::string Key(int32_t step, const char* field) { return "tutorial_" + std::to_string(step) + "_" + field; }

// A whole decimal number, nothing else.
bool ParseInt(const std::string& text, int& out) {
    // strtol reads an empty text as 0 with no error and leaves the end at the terminator, so it
    // would pass the check below as a number.
    if (text.empty()) return false;
    // strtol sets errno on overflow but never clears it; a value left by an earlier call would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing text such as "12a". The range test matters where long has 64
    // bits: 3000000000 fits there, but not in an int.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// An int key; one written as text is read when it is a number and reported when it is not.
bool ReadInt(const std::string& key, int& out) {
    // Whenever false is returned, out keeps the value it came with, so callers set their default
    // in it beforehand.
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    if (!config) return false;
    if (config->HasInt(key)) {
        config->GetInt(key, out);
        return true;
    }
    if (!config->HasString(key)) return false;
    std::string text;
    config->GetString(key, text);
    if (ParseInt(text, out)) return true;
    Report("'" + key + "' is '" + text + "', not a number; it is ignored");
    return false;
}

bool ReadString(const std::string& key, std::string& out) {
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    if (!config || !config->HasString(key)) return false;
    config->GetString(key, out);
    return true;
}

void Line(const char* suffix) { QVX::GetLog().Write(std::string("CTutorialWindow::OnMouseUp - ") + suffix); }

}  // namespace

CTutorialWindow* CTutorialWindow::Create() { return CreateWidget<CTutorialWindow>(); }

CTutorialWindow* CTutorialWindow::GetInstance() {
    if (!s_shared) s_shared = Create();
    return s_shared;
}

CTutorialWindow* CTutorialWindow::GetExisting() { return s_shared; }

void CTutorialWindow::ReleaseShared() {
    // The pointer is emptied before the deletion starts, so GetExisting cannot hand out the window
    // while it is being destroyed.
    if (CTutorialWindow* window = std::exchange(s_shared, nullptr)) window->DestroyPersistent();
}

CTutorialWindow::~CTutorialWindow() {
    // A window made directly through Create is not the shared one, and its end must leave the
    // shared pointer alone.
    if (s_shared == this) s_shared = nullptr;
}

void CTutorialWindow::Init() {
    InitPersistentLayout(kLayoutPath);
    // Whatever the layout says: a step is ended by its own rules only.
    SetEscClose(false);
    m_currentStep = -1;
    m_target.Reset();
    m_stepWidget.Reset();
    m_skipButton.Reset();
    m_nextStep = -1;
    m_skipped = false;
    m_stepShown = false;
    // Made once here and handed by ShowStep to each skip button that is a text button. It holds
    // this window's address, so it must not be called after the window is gone.
    m_skipCallback = [this](Widget*, ui::CTextButtonWidget_EventType kind) {
        if (kind == ui::TextButtonEvent_Clicked) AskSkip();
    };
    m_blockers.clear();
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    // With the key absent or the version below 2 the list stays empty, and kBlockersKey is not
    // even read.
    if (config && config->HasInt(kVersionKey) && Version() >= 2) {
        std::string list;
        ReadString(kBlockersKey, list);
        m_blockers = ParseBlockers(list);
    }
}

// Splits at colons and keeps order and duplicates. "20::x:7" gives 20, 0 and 7, with "x" reported;
// "3:" gives 3 and 0, because the text after the last colon counts as an item too.
std::vector<int32_t> CTutorialWindow::ParseBlockers(const std::string& text) {
    std::vector<int32_t> steps;
    // Split, "" would give one empty item, which is step 0: no list means no blockers.
    if (text.empty()) return steps;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(':', from);
        const std::string item = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        int value = 0;
        if (item.empty())
            steps.push_back(0);
        else if (ParseInt(item, value))
            steps.push_back(value);
        else
            Report(std::string("'") + kBlockersKey + "' has '" + item + "', not a step number; it is left out");
        if (at == std::string::npos) break;
        // After a trailing colon this equals the text's length, which substr still accepts and
        // answers with an empty item.
        from = at + 1;
    }
    return steps;
}

bool CTutorialWindow::IsBlockingStep(int32_t step) const {
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    // A version of 0 or below also comes this way; Init left the list empty for it, so no step
    // blocks.
    if (config && config->HasInt(kVersionKey) && Version() != 1) {
        for (int32_t blocker : m_blockers)
            if (blocker == step) return true;
        return false;
    }
    // The fixed list for version 1, which an absent version key counts as.
    for (int32_t blocker : {20, 26, 28, 29, 33, 34, 45, 51})
        if (blocker == step) return true;
    return false;
}

// ---- targets ----

namespace {

// The crafting panel's view of the profession, or null (reported when asked) outside its views.
const SCraftProfessionView* ProfessionView(int profession, bool report) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    CGameCraftManager* craft = scene ? scene->GetCraftManager() : nullptr;
    // Without a scene or a crafting panel the count is 0, so the range test below refuses every
    // index and no separate null check is needed.
    const size_t count = craft ? craft->GetViews().size() : 0;
    if (profession >= 0 && static_cast<size_t>(profession) < count)
        return &craft->GetViews()[static_cast<size_t>(profession)];
    if (report)
        Report("no profession " + std::to_string(profession) + " among the crafting panel's " + std::to_string(count) +
               "; the step has no target");
    return nullptr;
}

}  // namespace

CTutorialWindow::Widget* CTutorialWindow::ProfessionButton(int profession, bool report) {
    const SCraftProfessionView* view = ProfessionView(profession, report);
    return view ? view->button.Get() : nullptr;
}

CTutorialWindow::Widget* CTutorialWindow::RecipeButton(int profession, int recipe, bool report) {
    const SCraftProfessionView* view = ProfessionView(profession, report);
    if (!view) return nullptr;
    if (recipe >= 0 && static_cast<size_t>(recipe) < view->recipes.size())
        return view->recipes[static_cast<size_t>(recipe)].button;
    if (report)
        Report("no recipe " + std::to_string(recipe) + " of profession " + std::to_string(profession) + " among its " +
               std::to_string(view->recipes.size()) + "; the step has no target");
    return nullptr;
}

// Overrides what ShowStep was given, but only the fields a case names; steps not listed keep the
// caller's target and next step. The lookups do not report. One that fails still stores null over
// the caller's target, and the step then ends on a click like one without a target. For example,
// step 9 waits for the button of profession 0 and leads to step 10.
void CTutorialWindow::ApplyBuiltInStep(int32_t step) {
    switch (step) {
        case 9: m_nextStep = 10; m_target.Set(ProfessionButton(0, false)); break;
        case 11: m_nextStep = 12; m_target.Set(ProfessionButton(0, false)); break;
        case 12: m_nextStep = 13; m_target.Set(RecipeButton(0, 0, false)); break;
        case 18: m_nextStep = 19; break;
        case 19: m_nextStep = 35; break;
        case 21: m_nextStep = 22; m_target.Set(ProfessionButton(0, false)); break;
        // Steps 23 and 32 set only the target; the next step stays the one the caller passed.
        case 23:
        case 32: m_target.Set(ProfessionButton(0, false)); break;
        // Drops even a next step the caller passed, so the chain rests here until ShowStep is
        // called from elsewhere.
        case 24: m_nextStep = -1; m_target.Set(RecipeButton(0, 1, false)); break;
        case 29: m_nextStep = 30; break;
        case 30: m_nextStep = 37; break;
        case 33:
        case 42: m_target.Set(ProfessionButton(2, false)); break;
        case 38:
        case 51: m_nextStep = kEndOfChain; m_target.Set(ProfessionButton(1, false)); break;
        case 40: m_nextStep = 41; break;
        default: break;
    }
}

// Overrides the target and next step given to ShowStep with those from the configuration. Without
// a "type" key nothing is overridden, and the step's "next" key is not read either.
void CTutorialWindow::ApplyConfiguredStep(int32_t step) {
    std::string type;
    if (!ReadString(Key(step, "type"), type)) return;
    // Stays 0 when the key is missing or is not a number, so the first profession is then used;
    // the same holds for the recipe below.
    int profession = 0;
    if (type == "profession") {
        ReadInt(Key(step, "profession"), profession);
        m_target.Set(ProfessionButton(profession, true));
    } else if (type == "spell") {
        int recipe = 0;
        ReadInt(Key(step, "profession"), profession);
        ReadInt(Key(step, "spell"), recipe);
        m_target.Set(RecipeButton(profession, recipe, true));
    } else if (type == "lua") {
        std::string name;
        ReadString(Key(step, "object"), name);
        ILevelScripts* scripts = ILevelScripts::GetInstalled();
        // An object not registered (yet) is no fault: the step simply has no target.
        m_target.Set(scripts ? scripts->FindRegisteredWidget(name) : nullptr);
    } else {
        // The target passed to ShowStep stays in force, and the "next" key is still read below.
        Report("step " + std::to_string(step) + " has the unknown type '" + type +
               "' (profession, spell or lua); the step has no target of its own");
    }
    int next = -1;
    // A missing key, an unreadable one and -1 all keep the caller's next step; the configuration
    // can replace it but not remove it.
    if (ReadInt(Key(step, "next"), next) && next != -1) m_nextStep = next;
}

// ---- steps ----

CTutorialWindow::Widget* CTutorialWindow::FindStepWidget(int32_t step) {
    // A step is a part of the layout's top; deeper widgets (skip buttons are 100) come second.
    if (Widget* widget = GetChildByTag(step, false)) return widget;
    return GetChildByTag(step, true);
}

// Only fills the queue: the fade needs the caller to add the queue to the window. Touch goes off
// at once, so the fading step catches no more presses.
void CTutorialWindow::FadeOut(Widget* step, helpers::CActionQueue* queue) {
    queue->AddAction(helpers::CHideAction::Create(step, 0, kFadeSeconds, kFadeSeconds));
    step->SetCatchTouch(false);
}

void CTutorialWindow::ShowStep(int32_t step, Widget* target, int32_t next) {
    // OnHidden takes the window out of its parent, so it has to be attached again before a step
    // can be seen. This happens even when the skip flag then stops the step.
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) scene->AttachTutorialWindow();
    if (m_skipped) return;

    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    // The old widget's fade-out must be queued before m_stepWidget is given the new one. After
    // ClearStep the current step is -1 and nothing is faded twice.
    if (m_currentStep != -1)
        if (Widget* previous = m_stepWidget.Get()) FadeOut(previous, queue);

    // The caller's values go in first, because the table or the keys applied below may replace
    // them.
    m_target.Set(target);
    m_currentStep = step;
    m_nextStep = next;
    // An absent version reads 1; 0 and below name neither the table nor the keys.
    const int version = Version();
    if (version == 1)
        ApplyBuiltInStep(step);
    else if (version >= 2)
        ApplyConfiguredStep(step);

    Widget* widget = FindStepWidget(step);
    // Otherwise Decide could still test the previous step's skip button.
    m_skipButton.Reset();
    if (!widget) {
        Report("the layout " + std::string(kLayoutPath) + " has no widget for step " + std::to_string(step) +
               "; the step is not shown");
        // The queue may hold the previous step's fade-out, so it is added even though nothing new
        // appears. ClearStep then keeps the input handlers from waiting on a step nobody can see.
        AddChild(queue);
        ClearStep();
        return;
    }
    m_stepWidget.Set(widget);
    widget->SetCatchTouch(true);
    if (const Vector* canvas = QVX::SEngineServices::Get().canvasSize) widget->SetSize(*canvas);
    // The fade-in starts from nothing. Decide also reads this opacity and swallows clicks until
    // the step is nearly opaque.
    widget->SetOpacity(0.0f);
    queue->AddAction(helpers::CShowAction::Create(widget, 0, kFadeSeconds, kFadeSeconds));
    AddChild(queue);
    Show();
    m_stepShown = true;

    Widget* skip = widget->GetChildByTag(kSkipButtonTag, true);
    m_skipButton.Set(skip);
    // The two button classes have different event types, so each needs its own callback. A missing
    // skip button is null, fails both casts and is simply left out.
    if (auto* text = dynamic_cast<ui::CTextButtonWidget*>(skip)) {
        text->SetCallback(m_skipCallback);
    } else if (auto* button = dynamic_cast<ui::CButtonWidget*>(skip)) {
        button->SetCallback([this](Widget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) AskSkip();
        });
    }
}

// Callers that end the step must call ClearStep after this, not before: ClearStep drops the widget
// reference, and nothing would be left to fade.
void CTutorialWindow::HideCurrentStep() {
    if (m_currentStep == -1) return;
    Widget* step = m_stepWidget.Get();
    if (!step) return;
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    FadeOut(step, queue);
    AddChild(queue);
}

// Leaves the next step and the skip button as they are; ShowStep sets both anew.
void CTutorialWindow::ClearStep() {
    m_currentStep = -1;
    m_target.Reset();
    m_stepShown = false;
    m_stepWidget.Reset();
}

void CTutorialWindow::ResetForLevel() {
    SetOpacity(0.0f);
    m_target.Reset();
    m_skipped = false;
    m_currentStep = -1;
    m_nextStep = -1;
    m_stepWidget.Reset();
    m_skipButton.Reset();
    SetScaleX(0.0f);
    m_stepShown = false;
    SetVisible(false);
    SetDisabled(true);
    // Steps of the previous level may still be visible or halfway through a fade, so the children
    // are hidden directly, without a queue.
    for (Widget* child : GetChildren()) {
        child->SetVisible(false);
        child->SetCatchTouch(false);
    }
}

// ---- skipping ----

void CTutorialWindow::AskSkip() {
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The second callback is empty: declining leaves the current step as it was.
    dialog->SetButtons(1, [this] { Skip(); }, [] {});
    dialog->SetTexts(kSkipTitle, kSkipText);
    dialog->ShowIn(this);
}

void CTutorialWindow::Skip() {
    // Set first, so that any ShowStep from here on is refused.
    m_skipped = true;
    HideCurrentStep();
    ClearStep();
    Hide();
}

void CTutorialWindow::OnHidden() {
    if (Widget* parent = GetParent()) parent->RemoveChild(this);
}

// ---- input ----

bool CTutorialWindow::IsOnPauseButton(const Vector& point) const {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    Widget* pause = scene ? scene->GetPauseButton() : nullptr;
    return pause && pause->HitTest(point);
}

// The order of the tests decides. The pause button works even during a step, and a living target
// comes before the skip button and the click that ends a step. The digit put in line goes to the
// log: 0 pause button, 5 no step, 1 target hit, 2 skip button, 4 swallowed, 3 step ended by a
// click.
CTutorialWindow::ReturnCodes CTutorialWindow::Decide(const Vector& point, const char*& line) {
    if (IsOnPauseButton(point)) {
        line = "0";
        return ui::ReturnCodes_NotHandled;
    }
    if (!m_stepShown || m_currentStep == -1) {
        line = "5";
        return ui::ReturnCodes_NotHandled;
    }
    // A target deleted during the step reads null here, and the step goes on as one without a
    // target, so the player is not stuck waiting for it.
    if (Widget* target = m_target.Get()) {
        if (!target->HitTest(point)) {
            line = "4";
            return ui::ReturnCodes_Handled;
        }
        // With a next step of -1 the widget fades but the step stays current, so releases beside
        // the target are still swallowed until another step is shown or this one is cleared.
        HideCurrentStep();
        if (m_nextStep == kEndOfChain)
            ClearStep();
        else if (m_nextStep != -1)
            ShowStep(m_nextStep, nullptr, -1);
        // The release goes on to the target below.
        line = "1";
        return ui::ReturnCodes_NotHandled;
    }
    Widget* skip = m_skipButton.Get();
    // The step must not end here; the button's own callback asks the player first.
    if (skip && skip->HitTest(point)) {
        line = "2";
        return ui::ReturnCodes_Handled;
    }
    Widget* step = m_stepWidget.Get();
    // A step whose widget is gone has nothing left to fade in.
    if (step && step->GetOwnColor().GetA() <= kFullyShownOpacity) {
        line = "4";
        return ui::ReturnCodes_Handled;
    }
    // Copied before the step is torn down. The fade-out needs the widget, so it precedes
    // ClearStep; once cleared, the current step is -1 and ShowStep does not fade the old widget
    // again.
    const int32_t next = m_nextStep;
    HideCurrentStep();
    ClearStep();
    if (next == kEndOfChain)
        ClearStep();
    else if (next != -1)
        ShowStep(next, nullptr, -1);
    line = "3";
    return ui::ReturnCodes_NotHandled;
}

CTutorialWindow::ReturnCodes CTutorialWindow::OnMouseUp(const Vector& point, int button) {
    Line("Begin");
    // The base class gets the release first, but its answer is dropped: the result comes from
    // Decide alone.
    CWindowWidget::OnMouseUp(point, button);
    const char* line = "5";
    const ReturnCodes result = Decide(point, line);
    Line(line);
    return result;
}

CTutorialWindow::ReturnCodes CTutorialWindow::OnMouseDown(const Vector& point, int button) {
    CWindowWidget::OnMouseDown(point, button);
    // Follows the same pause and target rules as Decide, but changes nothing; a step ends on the
    // release only. A step without a target swallows any press off the pause button.
    if (!m_stepShown || m_currentStep == -1 || IsOnPauseButton(point)) return ui::ReturnCodes_NotHandled;
    Widget* target = m_target.Get();
    return !target || !target->HitTest(point) ? ui::ReturnCodes_Handled : ui::ReturnCodes_NotHandled;
}

CTutorialWindow::ReturnCodes CTutorialWindow::OnMouseMove(const Vector& point) {
    CWindowWidget::OnMouseMove(point);
    return ui::ReturnCodes_NotHandled;
}

CTutorialWindow::ReturnCodes CTutorialWindow::Update(float seconds) {
    CWindowWidget::Update(seconds);
    // Depends on the current step alone, not on whether it is shown. In version 1, step 20 gives
    // Handled and step 21 does not.
    return m_currentStep != -1 && IsBlockingStep(m_currentStep) ? ui::ReturnCodes_Handled
                                                                 : ui::ReturnCodes_NotHandled;
}
