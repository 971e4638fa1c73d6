/*
 * Runs the main menu from its loaded layout: Init binds the buttons, starts the sounds and the
 * effects of the content version, and lets the cover fade away. Clicks either open a shared window
 * inside this scene or go through FadeOut, which blocks further clicks, brings the cover back and
 * then calls the next step, a comic or a map. Timed work runs in action queues added as children,
 * whose callbacks return to this object. Shared windows can outlive the scene, so their callbacks
 * look it up through GetCurrent instead of holding a pointer.
 */
#include "frontend/SceneTitle.h"

#include <exception>
#include <set>
#include <sstream>
#include <utility>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/Random.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/ValuesStore.h"
#include "frontend/Comics.h"
#include "frontend/ExtraWindow.h"
#include "frontend/GameModeWindow.h"
#include "frontend/MusicPlaylist.h"
#include "frontend/OptionsWindow.h"
#include "frontend/PlayersWindow.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SceneMap.h"
#include "frontend/TrophyListWindow.h"
#include "gameplay/ConfirmWindow.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/PlaySoundAction.h"
#include "helpers/RateMyAppHelper.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/ScenesManager.h"
#include "objects/decor/DecorFactory.h"
#include "platform/Processes.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::stratum::managers::CScenesManager;

namespace {

CSceneTitle* s_title = nullptr;
helpers::CRateMyAppHelper* s_ratePrompt = nullptr;

constexpr int kThunderEasing = 11;
constexpr int kEmblemEasing = 18;
constexpr float kEmblemSeconds = 1.2f;
constexpr float kEmblemGrowth = 0.1f;
constexpr float kFlashInSeconds = 0.5f;
constexpr float kFlashHoldSeconds = 0.6f;
constexpr float kFlashOutSeconds = 0.3f;
constexpr float kFlashRestSeconds = 0.3f;
constexpr float kLightOutSeconds = 0.4f;
constexpr float kLightInSeconds = 0.06f;
constexpr float kLightStepSeconds = 0.03f;
// A negative delay lets the next action wait for this one to end.
constexpr float kWait = -1.0f;

// A null action is skipped, so the rest of the queue still plays without that step.
void Append(helpers::CActionQueue* queue, helpers::CBaseAction* action) {
    if (action) queue->AddAction(action);
}

// The search resumes behind the inserted text, so a name that itself contains "%s" is not replaced
// again. An empty `what` is not allowed: it would match at each position and the text would grow
// without end.
std::u16string Replaced(std::u16string text, const std::u16string& what, const std::u16string& with) {
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

CSceneTitle* CSceneTitle::Create() {
    auto* scene = new CSceneTitle();
    // The title windows find the scene through the pointer while it is still being set up.
    s_title = scene;
    scene->Init();
    RegisterWidget(scene);
    return scene;
}

CSceneTitle* CSceneTitle::GetCurrent() { return s_title; }

helpers::CRateMyAppHelper* CSceneTitle::GetRatePrompt() {
    if (!s_ratePrompt) s_ratePrompt = helpers::CRateMyAppHelper::Create();
    return s_ratePrompt;
}

void CSceneTitle::ReleaseRatePrompt() {
    // The shared pointer is emptied before the prompt is destroyed, so nothing can fetch the dying
    // prompt through it; a later GetRatePrompt makes a new one.
    if (helpers::CRateMyAppHelper* prompt = std::exchange(s_ratePrompt, nullptr)) prompt->DestroyPersistent();
}

CSceneTitle::~CSceneTitle() {
    // Create may already have stored a newer title scene while this one was still alive; that
    // pointer must stay.
    if (s_title == this) s_title = nullptr;
    m_lightningElements.clear();
}

// An empty list gives no tags, while empty or unreadable items count as tag 0 to keep their place.
// For example "3,,x," gives 3, 0, 0 and, for the comma at the end, another 0.
std::vector<int> CSceneTitle::LightningTags(const QVX::CValuesStore& values) {
    std::string list;
    values.GetString(kLightningKey, list);
    std::vector<int> tags;
    if (list.empty()) return tags;
    std::stringstream items(list);
    std::string item;
    // getline drops a trailing empty item; a list ending in a comma names tag 0 last.
    while (std::getline(items, item, ',')) {
        int tag = 0;
        try {
            // stoi reads the leading number and ignores what follows, so "12a" gives 12 without an
            // error. Text without a number and numbers too large for an int both throw and end as
            // tag 0.
            tag = item.empty() ? 0 : std::stoi(item);
        } catch (const std::exception&) {
            QVX::GetLog().WriteError(std::string("Title: '") + kLightningKey + "' item '" + item +
                                     "' is not a tag number; tag 0 is used");
        }
        tags.push_back(tag);
    }
    if (list.back() == ',') tags.push_back(0);
    return tags;
}

CScenesManager& CSceneTitle::Scenes() { return m_scenes ? *m_scenes : CScenesManager::GetInstance(); }

// Null when there is no manager, no current or default player, or the player is of another class;
// callers have to test the result.
CRunnerPlayer* CSceneTitle::Profile() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (!players) return nullptr;
    QVX::CBasePlayer* player = players->GetCurrentPlayer();
    if (!player) player = players->GetDefaultPlayer();
    return dynamic_cast<CRunnerPlayer*>(player);
}

void CSceneTitle::ReportMissing(int tag) {
    // Once a run for each layout and tag: every title scene of the run shares the layout's fault.
    static std::set<std::pair<std::string, int>> reported;
    // insert tells whether the pair was new, so one lookup both checks and records it.
    if (!reported.insert({m_layout, tag}).second) return;
    QVX::GetLog().WriteError("Title: '" + m_layout + "' has no widget with tag " + std::to_string(tag) +
                             "; its part of the title is left out");
}

ui::CBaseWidget* CSceneTitle::Required(int tag, bool recursive) {
    Widget* widget = GetChildByTag(tag, recursive);
    if (!widget) ReportMissing(tag);
    return widget;
}

// Looks among the direct children only. An absent optional button is passed over in silence, but a
// widget of another type under the tag is reported even for an optional one.
void CSceneTitle::Bind(int tag, bool required, void (CSceneTitle::*handler)(ButtonEvent)) {
    Widget* widget = GetChildByTag(tag, false);
    auto* button = dynamic_cast<ui::CButtonWidget*>(widget);
    if (!button) {
        if (required || widget) ReportMissing(tag);
        return;
    }
    button->SetCallback([this, handler](Widget*, ButtonEvent event) { (this->*handler)(event); });
}

void CSceneTitle::Init() {
    DestroyChildren();
    // The cover and the name text were children and are gone now; m_leaving is cleared here so
    // that a scene set up again accepts clicks.
    m_cover = nullptr;
    m_playerName = nullptr;
    m_leaving = false;

    QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    // Version 1 is also the fallback when there is no configuration or it lacks the key.
    m_version = 1;
    if (config && config->HasInt("morvane_version")) config->GetInt("morvane_version", m_version);
    CDecorFactory::GetInstance();
    m_lightningElements.clear();

    m_lux = false;
    m_guideLink.clear();
    if (config) {
        config->GetBool("lux", m_lux);
        config->GetString("sg_link", m_guideLink);
    }
    // The guide-link layout needs both a link and the lux flag off; with lux on, a link in the
    // configuration does not change the layout.
    m_layout = !m_lux && !m_guideLink.empty() ? kGuideLinkLayout : kLayout;
    LoadFromXML(m_layout);

    m_cover = Required(kCoverTag, true);
    // Without a cover the title still reports the damaged profiles.
    helpers::CActionQueue* reveal = helpers::CActionQueue::Create();
    if (m_cover) {
        // The cover catches touches while it fades out, so no button reacts before OnCoverHidden
        // lets them through.
        m_cover->SetCatchTouch(true);
        Append(reveal, helpers::CHideAction::Create(m_cover, 0, kCoverFadeSeconds, kWait));
    }
    Append(reveal, helpers::CCallbackAction::Create([this] { OnCoverHidden(); }));
    AddChild(reveal);

    // The flashes are named in the main layout whichever one is shown.
    QVX::CValuesStore values;
    if (QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache)
        values.LoadFromFile(kLayout, *cache);
    else
        QVX::SEngineServices::ReportMissing("resource cache", "the title's lightning is not read");
    for (int tag : LightningTags(values)) {
        // A tag that the shown layout lacks is skipped without a report, since the list belongs to
        // the main layout.
        Widget* element = GetChildByTag(tag, true);
        if (!element) continue;
        // Own and shown alpha both: a later cascade from the parent must not light it again.
        element->SetOpacity(0.0f);
        m_lightningElements.push_back(element);
    }

    // Has to follow the loop above, because the cycle builds its flash actions from
    // m_lightningElements.
    if (m_version == 1) PlayThunder();

    Bind(kNewGameTag, true, &CSceneTitle::OnNewGame);
    Bind(kGameModeTag, true, &CSceneTitle::OnGameMode);
    Bind(kOptionsTag, true, &CSceneTitle::OnOptions);
    Bind(kPlayersTag, true, &CSceneTitle::OnPlayers);
    Bind(kTrophiesTag, false, &CSceneTitle::OnTrophies);
    Bind(kExtrasTag, false, &CSceneTitle::OnExtras);
    Bind(kBonusTag, false, &CSceneTitle::OnBonus);
    Bind(kExitTag, true, &CSceneTitle::OnExit);

    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds) {
        sounds->Play(kMusic);
        sounds->Play(kAmbience);
    } else {
        QVX::SEngineServices::ReportMissing("sound service", "the title's music not played");
    }

    if (m_version == 1) StartEmblemPulse();

    // The name text is optional: when it is absent or not a text widget, the pointer is null and
    // UpdatePlayerName does nothing.
    m_playerName = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kPlayerNameTag, true));
    UpdatePlayerName();

    if (m_version == 2) {
        BuildLights();
        BuildLeaves();
    }
}

// Grows the emblem by 0.1 in 1.2 s and shrinks it by the same amount in another 1.2 s. The two
// steps cancel out, so the endless repeat does not let the size drift.
void CSceneTitle::StartEmblemPulse() {
    Widget* emblem = GetChildByTag(kEmblemTag, true);
    if (!emblem) return;
    helpers::CActionQueue* pulse = helpers::CActionQueue::Create();
    Append(pulse, helpers::CScaleByAction::Create(emblem, kEmblemEasing, kEmblemSeconds,
                                                  QVX::Vector(kEmblemGrowth, kEmblemGrowth, 0.0f), kWait));
    Append(pulse, helpers::CScaleByAction::Create(emblem, kEmblemEasing, kEmblemSeconds,
                                                  QVX::Vector(-kEmblemGrowth, -kEmblemGrowth, 0.0f), kWait));
    pulse->SetRepeatType(helpers::RepeatType_Unlimited, -1);
    AddChild(pulse);
}

// Sorts the holder's children by name into two colours, each with its own endless queue. The order
// of the children is the order in which the light travels; other names are left alone.
void CSceneTitle::BuildLights() {
    Widget* holder = GetChildByTag(kLightsTag, true);
    if (!holder) return;
    std::vector<Widget*> blue, yellow;
    for (Widget* child : holder->GetChildren()) {
        const std::string& name = child->GetName();
        if (name.find("blue_light_") != std::string::npos)
            blue.push_back(child);
        else if (name.find("yellow_light") != std::string::npos)
            yellow.push_back(child);
    }
    for (const std::vector<Widget*>* lights : {&blue, &yellow}) {
        // Without this a colour with no lights would get an endless queue that holds no action.
        if (lights->empty()) continue;
        helpers::CActionQueue* chase = helpers::CActionQueue::Create();
        for (size_t k = 0; k < lights->size(); ++k) {
            Widget* light = (*lights)[k];
            light->SetOpacity(0.0f);
            Append(chase, helpers::CHideAction::Create(light, 0, kLightOutSeconds, kLightStepSeconds));
            // The last light has no follower, so n lights give 2n - 1 actions. With three: hide 0,
            // show 1, hide 1, show 2, hide 2, started 0.03 s apart. The 0.4 s fade-out outlasts
            // that step, so lights further back still glow as the next ones come up.
            if (k + 1 < lights->size())
                Append(chase, helpers::CShowAction::Create((*lights)[k + 1], 0, kLightInSeconds, kLightStepSeconds));
        }
        chase->SetRepeatType(helpers::RepeatType_Unlimited, -1);
        AddChild(chase);
    }
}

void CSceneTitle::BuildLeaves() {
    Widget* holder = GetChildByTag(kLeavesTag, true);
    if (!holder) return;
    // Copied: the new leaves join the spots' children, not the holder's.
    const std::vector<Widget*> spots = holder->GetChildren();
    for (Widget* spot : spots) {
        // Children of the holder without "leaf" in their name are not spots and stay as the layout
        // made them.
        if (spot->GetName().find("leaf") == std::string::npos) continue;
        ui::CSpriteAnimationWidget* leaf = ui::CSpriteAnimationWidget::Create();
        leaf->InitAnimation(kLeafFrameSeconds, kLeafStrip, kLeafFrames, ui::AnimationType_BackwardLoop, 1);
        leaf->Play();
        leaf->SetScaleOne(kLeafScale);
        spot->AddChild(leaf);
        // The mask is optional and must be a direct child of the spot.
        if (auto* mask = dynamic_cast<ui::CImageWidget*>(spot->GetChildByTag(kLeafMaskTag, false)))
            mask->SetTexture(kLeafMask);
    }
}

void CSceneTitle::UpdatePlayerName() {
    if (!m_playerName) return;
    CRunnerPlayer* profile = Profile();
    // Without a profile the text is emptied, so a former player's name does not stay on the
    // screen.
    m_playerName->SetText(profile ? profile->GetName() : std::u16string());
}

void CSceneTitle::OnCoverHidden() {
    // From here on clicks reach the buttons, also when the checks below return early.
    if (m_cover) m_cover->SetCatchTouch(false);
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (!players) return;
    // One message for all damaged profiles: the shared dialog shows one use at a time, and a
    // message a profile would keep the player clicking through them.
    std::u16string names;
    const int used = players->GetCreatedCount();
    for (int slot = 0; slot < used; ++slot) {
        QVX::CBasePlayer* player = players->GetPlayer(slot);
        if (!player || !player->IsCorrupted()) continue;
        // The separator goes in before each name but the first, so two damaged profiles A and B
        // read "A, B".
        if (!names.empty()) names += u", ";
        names += player->GetName();
    }
    if (names.empty()) return;
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "the damaged profiles are not reported");
    } else {
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        // The dialog is shared with OnExit, which gives it a quit handler; setting the buttons
        // again keeps that handler out of this message.
        dialog->SetButtons(0, nullptr, nullptr);
        dialog->SetTextsFitted(strings->GetText("dialog_profile_corrupted_title"),
                               Replaced(strings->GetText("dialog_profile_corrupted_text"), u"%s", names));
        dialog->ShowIn(this);
    }
    // Reached only when a profile is damaged, and also when the string table is missing and no
    // dialog was shown.
    players->SaveAll();
}

void CSceneTitle::PlayThunder() {
    for (Widget* element : m_lightningElements) element->SetVisible(true);
    // Rand15 is scaled to 0 .. 1: a draw of 16384 gives about 0.5 and a pause of 7 + 3 * 0.5 = 8.5
    // s.
    const float r = static_cast<float>(QVX::Rand15()) / 32767.0f;
    helpers::CActionQueue* cycle = helpers::CActionQueue::Create();
    Append(cycle, helpers::CSleepAction::Create(kThunderPauseSeconds + kThunderPauseSpread * r));
    cycle->AddAction(new helpers::CPlaySoundAction(kThunder));
    for (Widget* element : m_lightningElements)
        Append(cycle, helpers::CShowAction::Create(element, kThunderEasing, kFlashInSeconds, 0.0f));
    Append(cycle, helpers::CSleepAction::Create(kFlashHoldSeconds));
    for (Widget* element : m_lightningElements)
        Append(cycle, helpers::CHideAction::Create(element, kThunderEasing, kFlashOutSeconds, 0.0f));
    Append(cycle, helpers::CSleepAction::Create(kFlashRestSeconds));
    // The pause is fixed when the queue is built, so each cycle builds a new queue to draw a new
    // pause; an endless repeat would keep the first one.
    Append(cycle, helpers::CCallbackAction::Create([this] { PlayThunder(); }));
    AddChild(cycle);
}

// Takes 0.3 s for the cover and 0.1 s of pause before `next` runs. Without a cover the pause alone
// is played, so the game can still be started. Nothing but Init clears m_leaving.
bool CSceneTitle::FadeOut(void (CSceneTitle::*next)()) {
    // A second start would make a second scene behind the first.
    if (m_leaving) return false;
    m_leaving = true;
    helpers::CActionQueue* fade = helpers::CActionQueue::Create();
    if (m_cover) {
        // Nothing on the title takes a click while it is left.
        m_cover->SetCatchTouch(true);
        // Opened windows are brought to the front too, so the cover has to be raised above them
        // again.
        m_cover->BringToFront();
        Append(fade, helpers::CShowAction::Create(m_cover, 0, kCoverFadeSeconds, kWait));
    }
    Append(fade, helpers::CSleepAction::Create(kLeavePauseSeconds));
    Append(fade, helpers::CCallbackAction::Create([this, next] { (this->*next)(); }));
    AddChild(fade);
    return true;
}

// Also called by the mode window, outside the click handlers and their m_leaving test; the test in
// FadeOut covers that path.
void CSceneTitle::StartGame() { FadeOut(&CSceneTitle::OnStartFaded); }

void CSceneTitle::StopTitleSounds() {
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds) {
        sounds->Stop(kMusic);
        sounds->Stop(kAmbience);
    }
}

// The comic is a child of this scene and its end callback uses `this`, so the scene stays in place
// until onEnd changes it. The title's own sounds stop before the playlist takes over.
void CSceneTitle::PlayComic(const char* path, void (CSceneTitle::*onEnd)()) {
    CComics* comic = CComics::Create();
    comic->Play(path);
    comic->SetEndCallback([this, onEnd] { (this->*onEnd)(); });
    // Over the cover, which has just faded in.
    if (m_cover) comic->SetLayer(m_cover->GetLayer() + 1);
    AddChild(comic);
    StopTitleSounds();
    CMusicPlaylist::GetInstance().Play(-1);
}

void CSceneTitle::OnStartFaded() {
    CRunnerPlayer* profile = Profile();
    // With no profile the comic plays, because nothing says it has been seen; OnLuxFaded decides
    // the other way and goes straight to the map.
    if (profile && profile->IsFirstComicsShowed()) {
        Scenes().ChangeScene(kMapScene);
        StopTitleSounds();
        return;
    }
    PlayComic(kStartComic, &CSceneTitle::OnStartComicsEnd);
}

// Without a profile nothing is recorded, but the map still opens.
void CSceneTitle::OnStartComicsEnd() {
    if (CRunnerPlayer* profile = Profile()) {
        profile->SetFirstComicsShowed(true);
        // Kept on disk at once: a quit on the map must not show the comic again.
        if (QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager()) players->SaveCurrentPlayer();
    }
    Scenes().ChangeScene(kMapScene);
}

// This map is made here and not by name, because InitLux has to be called on it before the manager
// gets it.
void CSceneTitle::ShowLuxMap() {
    CSceneMap* map = CSceneMap::Create();
    map->InitLux();
    Scenes().SetScene(map);
}

void CSceneTitle::OnLuxFaded() {
    CRunnerPlayer* profile = Profile();
    // The lux comic needs a profile that has completed some mode and has not seen it yet; any
    // other case leads directly to the lux map.
    if (!profile || profile->IsFirstLuxComicsShowed() || !profile->IsAnyModeCompleted()) {
        ShowLuxMap();
        StopTitleSounds();
        return;
    }
    PlayComic(kLuxComic, &CSceneTitle::OnLuxComicsEnd);
}

void CSceneTitle::OnLuxComicsEnd() {
    if (CRunnerPlayer* profile = Profile()) {
        // A separate flag from the start comic's, saved at once for the same reason.
        profile->SetFirstLuxComicsShowed(true);
        if (QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager()) players->SaveCurrentPlayer();
    }
    ShowLuxMap();
}

// A shared window may still hang on another parent, so it is detached there first. One that is
// already a child here is just raised and shown, not added twice.
void CSceneTitle::Open(ui::CWindowWidget* window) {
    if (!window) return;
    if (window->GetParent() != this) {
        if (window->GetParent()) window->GetParent()->RemoveChild(window);
        AddChild(window);
    }
    window->BringToFront();
    window->Show();
}

void CSceneTitle::OnNewGame(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    CRunnerPlayer* profile = Profile();
    // A profile on its first start picks a mode before the game begins; the window's callback then
    // calls StartGame. Others start at once.
    if (profile && profile->IsFirstStart()) {
        CGameModeWindow* modes = CGameModeWindow::GetShared();
        modes->SetCallback([] {
            if (CSceneTitle* title = GetCurrent()) title->StartGame();
        });
        modes->SetEscClose(false);
        Open(modes);
        return;
    }
    StartGame();
}

void CSceneTitle::OnGameMode(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    CGameModeWindow* modes = CGameModeWindow::GetShared();
    // Set on each opening, because OnNewGame turns the same shared window's setting off.
    modes->SetEscClose(true);
    Open(modes);
}

void CSceneTitle::OnOptions(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    Open(COptionsWindow::GetInstance());
}

void CSceneTitle::OnPlayers(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    CPlayersWindow* players = CPlayersWindow::GetShared();
    // Through the pointer: the window outlives this scene.
    players->SetNameShownHook([](const std::u16string&) {
        if (CSceneTitle* title = GetCurrent()) title->UpdatePlayerName();
    });
    Open(players);
}

void CSceneTitle::OnTrophies(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    Open(CTrophyListWindow::GetInstance());
}

void CSceneTitle::OnExtras(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    Open(CExtraWindow::GetInstance());
}

void CSceneTitle::OnBonus(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    // Lux comes first: with the flag on, the button leads to the lux map even if a guide link is
    // configured.
    if (m_lux) {
        FadeOut(&CSceneTitle::OnLuxFaded);
        return;
    }
    if (m_guideLink.empty()) return;
    // The link comes from a file a user can edit: only http and https go to the browser.
    if (!QVX::platform::IsOpenableLink(m_guideLink)) {
        QVX::GetLog().WriteError("Title: the guide link '" + m_guideLink + "' is not an http or https link; not opened");
        return;
    }
    // An opener set through SetLinkOpener takes the place of the platform's; a false result from
    // either is logged and the title stays open.
    if (!(m_openLink ? m_openLink(m_guideLink) : QVX::platform::OpenLink(m_guideLink)))
        QVX::GetLog().WriteError("Title: the guide link '" + m_guideLink + "' could not be opened");
}

void CSceneTitle::OnExit(ButtonEvent event) {
    if (event != ui::ButtonEvent_Clicked || m_leaving) return;
    helpers::CRateMyAppHelper* prompt = GetRatePrompt();
    // When the prompt is due, this click opens it in place of the exit question.
    if (prompt->ShouldShow()) {
        Open(prompt);
        return;
    }
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The handler captures nothing, so the shared dialog keeps no pointer to this scene.
    dialog->SetButtons(1, [] {
        if (QVX::CGameApplication* app = QVX::g_pApplication) app->QuitApplication();
    }, nullptr);
    dialog->SetTexts("dialog_exit_title", "dialog_exit_text");
    dialog->ShowIn(this);
}
