/*
 * Covers the in-game scene during a level build and takes the cover from hidden pointer to
 * self-destruction by way of two flags. Init finds the layout's parts by tag, and SetLevel and
 * OnLevelBuilt work on those parts, so Init must have run first. OnLevelBuilt queues the fades as
 * child actions ending in StartPulse, which sets m_ready; until then a release is swallowed
 * without effect. The first release that closes the cover sets m_closing, and Close queues a
 * fade-out ending in Destroy. Parts the layout lacks stay null and are skipped by each step.
 */
#include "gameplay/LevelPreloader.h"

#include <iterator>
#include <utility>
#include <vector>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "gameplay/ArrayCallbacks.h"
#include "gameplay/GameConfig.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/ScenesManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::SEngineServices;
using QVX::Vector;

namespace {

constexpr int32_t kSineIn = 17;

QVX::stratum::managers::CScenesManager& Scenes() { return QVX::stratum::managers::CScenesManager::GetInstance(); }

// Without a players manager or a current player the answer is false, so the system cursor is the
// one that comes back.
bool CustomCursorChosen() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    const QVX::CBasePlayer* player = players ? players->GetCurrentPlayer() : nullptr;
    return player && player->IsCustomCursor();
}

}  // namespace

CLevelPreloader* CLevelPreloader::Create() { return CreateWidget<CLevelPreloader>(); }

// Level 12 gives "images/lux/level_preloader/12.png" in the lux set and
// "images/level_preloader/sketches/12.png" otherwise.
std::string CLevelPreloader::SketchPath(int32_t levelId, bool lux) {
    return std::string(lux ? kLuxSketchFolder : kSketchFolder) + std::to_string(levelId) + ".png";
}

void CLevelPreloader::Init() {
    CBaseWidget::Init();
    // No pointer of either kind while the level is built.
    Scenes().SetSystemCursorHidden(true);
    if (ui::CBaseWidget* cursor = Scenes().GetCursor()) cursor->SetVisible(false);

    m_ready = m_closing = m_blocking = false;
    LoadFromXML(kLayoutPath);
    // The release that closes the cover must reach it whatever the layout's root says.
    SetCatchTouch(true);

    m_loading = GetChildByTag(kLoadingTag, true);
    m_prompt = GetChildByTag(kPromptTag, true);
    // A widget that has the tag but is no text casts to null and counts as missing below.
    m_levelNumber = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kLevelNumberTag, true));
    m_fact = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kFactTag, true));

    const int facts = ConfigInt("facts_count", 0);
    std::string missing;
    // A missing fact text is a fault only when the configuration has facts to show.
    for (const auto& [tag, found] : std::vector<std::pair<int, bool>>{{kLoadingTag, m_loading != nullptr},
                                                                      {kFactTag, m_fact != nullptr || facts < 1},
                                                                      {kPromptTag, m_prompt != nullptr},
                                                                      {kLevelNumberTag, m_levelNumber != nullptr}})
        if (!found) missing += " " + std::to_string(tag);
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Level preloader: '") + kLayoutPath + "' lacks the parts" + missing +
                                 " (1001 and 1003 are texts); the cover goes without them");

    if (facts < 1) {
        if (m_fact) m_fact->SetVisible(false);
    } else if (m_fact) {
        // Remainders start at 0 and keys at 1: with facts_count 5, a remainder of 0 gives "fact_1"
        // and one of 4 gives "fact_5". The branch above keeps the divisor from being zero.
        const std::string key = "fact_" + std::to_string(QVX::Rand15() % facts + 1);
        if (QVX::CLocalization* strings = SEngineServices::Get().strings)
            m_fact->SetText(strings->GetText(key));
        else
            SEngineServices::ReportMissing("string table", "fact '" + key + "' not shown");
    }

    if (m_prompt) {
        // Transparent but visible: the fade-in only has to raise its alpha.
        QVX::Color own = m_prompt->GetOwnColor();
        own.SetA(0);
        m_prompt->SetColor(own, true);
        m_prompt->SetColor(own, false);
        // The pulse adds a fixed 0.1 to x and y rather than a share of the size: a rest scale of
        // 1.0 swells to 1.1, one of 0.5 to 0.6.
        m_promptRestScale = m_prompt->GetScale();
        m_promptPulseScale = m_promptRestScale + Vector(0.1f, 0.1f, 0.0f);
    }
}

// The number is filled into the template text, not the text now shown, so the "%s" is still there
// if an id was set before. The sketch is a new child at each call, hence one call per cover.
void CLevelPreloader::SetLevel(int32_t levelId, bool lux) {
    if (m_levelNumber)
        m_levelNumber->SetText(QVX::ReplaceAll(m_levelNumber->GetTemplateText(), u"%s",
                                               QVX::Utf8ToUtf16(std::to_string(levelId)), false));
    if (ui::CBaseWidget* frame = GetChildByTag(kSketchFrameTag, true)) {
        ui::CImageWidget* sketch = ui::CImageWidget::Create();
        sketch->SetTexture(SketchPath(levelId, lux));
        frame->AddChild(sketch);
    }
}

// The callback stands last in the queue so that m_ready is set after the fades; a release during
// them cannot close a half-shown cover.
void CLevelPreloader::OnLevelBuilt() {
    helpers::CActionQueue* reveal = helpers::CActionQueue::Create();
    if (m_loading) reveal->AddAction(helpers::CHideAction::Create(m_loading, 0, kFadeSeconds, 0.0f));
    if (m_prompt) reveal->AddAction(helpers::CShowAction::Create(m_prompt, 0, kFadeSeconds, -1.0f));
    // Without a prompt the cover still becomes ready when its fade would have run its time.
    if (!m_prompt) reveal->AddAction(helpers::CSleepAction::Create(kFadeSeconds));
    reveal->AddAction(helpers::CCallbackAction::Create([this] { StartPulse(); }));
    AddChild(reveal);

    // Ends the hiding begun in Init. Both calls take the same value, so the drawn cursor and the
    // system one are not shown together.
    const bool custom = CustomCursorChosen();
    Scenes().SetSystemCursorHidden(custom);
    if (ui::CBaseWidget* cursor = Scenes().GetCursor()) cursor->SetVisible(custom);
}

void CLevelPreloader::StartPulse() {
    if (m_prompt) {
        helpers::CActionQueue* pulse = helpers::CActionQueue::Create();
        // One beat is 0.4 seconds up and 0.4 seconds back to the rest scale, so each repeat starts
        // from where the last one ended.
        helpers::CBaseAction* cycle[] = {
            helpers::CScaleToAction::Create(m_prompt, kSineIn, kPulseSeconds, m_promptPulseScale, -1.0f),
            helpers::CScaleToAction::Create(m_prompt, kSineIn, kPulseSeconds, m_promptRestScale, -1.0f)};
        pulse->AddActions(std::begin(cycle), std::end(cycle));
        pulse->SetRepeatType(helpers::RepeatType_Unlimited, 0);
        AddChild(pulse);
    }
    // Set without a prompt too; otherwise no release could close the cover.
    m_ready = true;
}

// m_closing keeps the hook and the fade-out from starting again when more releases arrive during
// the fade. The hook runs before the fade-out is queued.
CLevelPreloader::ReturnCodes CLevelPreloader::OnMouseUp(const Vector& point, int button) {
    (void)point, (void)button;
    if (m_ready && !m_closing) {
        CArrayCallbacks::RunHook("before_start_level", this);
        m_closing = true;
        Close();
    }
    return ui::ReturnCodes_Handled;
}

// With cheats on, R leaves before the ready test and the cover stays; with cheats off it closes
// the cover like another key.
CLevelPreloader::ReturnCodes CLevelPreloader::OnKeyUp(int keyCode) {
    if (keyCode == kKeyReload && ConfigBool("cheats")) return ui::ReturnCodes_Handled;
    if (m_ready && !m_closing) {
        m_closing = true;
        Close();
    }
    return ui::ReturnCodes_Handled;
}

// Destroy waits in the queue behind the fade, since calling it here would remove the cover before
// it could fade.
void CLevelPreloader::Close() {
    helpers::CActionQueue* close = helpers::CActionQueue::Create();
    close->AddAction(helpers::CHideAction::Create(this, kSineIn, kFadeSeconds, -1.0f));
    close->AddAction(helpers::CCallbackAction::Create([this] { Destroy(); }));
    AddChild(close);
}

// The base update runs whether or not the cover blocks; the flag decides just the answer given to
// the caller.
CLevelPreloader::ReturnCodes CLevelPreloader::Update(float seconds) {
    CBaseWidget::Update(seconds);
    return m_blocking ? ui::ReturnCodes_Handled : ui::ReturnCodes_NotHandled;
}
