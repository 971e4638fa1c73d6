#include "gameplay/SceneDuskmoor.h"

#include "gameplay/FrontEndWindows.h"

#include "gameplay/ArrayCallbacks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/InputManager.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/Ballance.h"
#include "gameplay/CraftWindow.h"
#include "gameplay/DialogWindow.h"
#include "gameplay/EditorHook.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameInventoryManager.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/GameTasks.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/LayoutValues.h"
#include "gameplay/LevelPreloader.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/PauseWindow.h"
#include "gameplay/ResourcePopups.h"
#include "gameplay/TutorialWindow.h"
#include "gameplay/WinWindow.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/TextEditor.h"
#include "scripting/ScriptManager.h"
#include "ui/ButtonWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::SEngineServices;
using QVX::Vector;

CSceneDuskmoor* CSceneDuskmoor::s_current = nullptr;

namespace {

CSceneDuskmoor::SceneSwitch g_sceneSwitch;

QVX::CSoundManager* Sounds(const char* what) {
    QVX::CSoundManager* sounds = SEngineServices::Get().sounds;
    if (!sounds) SEngineServices::ReportMissing("sound service", what);
    return sounds;
}

QVX::CBasePlayer* CurrentPlayer() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    return players ? players->GetCurrentPlayer() : nullptr;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

void SwitchScene(ui::CBaseWidget* next) {
    if (g_sceneSwitch) {
        g_sceneSwitch(next);
        return;
    }
    QVX::stratum::managers::CScenesManager* scenes = QVX::stratum::managers::CScenesManager::GetExisting();
    if (!scenes) {
        QVX::GetLog().WriteError("In-game scene: no scenes manager to show the next scene; it is dropped");
        next->Destroy();
        return;
    }
    scenes->SetScene(next);
}

}  // namespace

CSceneDuskmoor* CSceneDuskmoor::Create() { return CreateWidget<CSceneDuskmoor>(); }

void CSceneDuskmoor::SetSceneSwitch(SceneSwitch change) { g_sceneSwitch = std::move(change); }

void CSceneDuskmoor::Init() {
    m_waitingForStart = true;
    m_replaced = false;
    s_current = this;

    ReleaseBonusPanel();
    // ---- dialogue window ----
    CDialogWindow::Free(m_dialogWindow);
    m_dialogWindow = nullptr;
    // ---- end dialogue window ----
    DestroyChildren();
    m_winWindow = nullptr;
    // ---- pause window ----
    m_pauseWindow = nullptr;
    // ---- end pause window ----
    m_infoPanel = nullptr;
    ForgetCachedChildren();
    m_tasks = nullptr;
    m_boosterManager = nullptr;
    m_timeBar = nullptr;
    if (QVX::CResourceManager* cache = SEngineServices::Get().cache) cache->ReleaseUnused();

    LoadFromXML(kLayoutPath);
    m_debugClock = nullptr;
    // The level's parts find these by tag, also when the layout could not be read.
    for (int tag : {kSceneContainerTag, kArrowsContainerTag, kOverlayContainerTag, kBoosterParentTag,
                    kUpdateContainerTag, kHeldContainerTag}) {
        if (GetChildByTag(tag, false)) continue;
        Widget* container = CreateWidget<Widget>();
        container->SetTag(tag);
        AddChild(container);
    }

    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    if (Widget* cover = GetChildByTag(kFadeCoverTag, false))
        queue->AddAction(helpers::CHideAction::Create(cover, 0, 0.2f, -1.0f));
    queue->AddAction(helpers::CCallbackAction::Create([this] {
        SetListener([this](Widget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData data) {
            return OnKeyEvent(kind, data.keyCode);
        });
        m_debugClock = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kDebugClockTag, true));
        if (m_debugClock && !ConfigBool("cheats")) m_debugClock->SetVisible(false);
    }));
    AddChild(queue);

    // ---- level preloader: the cover over everything until the built level is clicked ----
    CLevelPreloader* preloader = CLevelPreloader::Create();
    preloader->SetLayer(CLevelPreloader::kLayer);
    AddChild(preloader);
    m_preloader.Set(preloader);
    // ---- end level preloader ----

    m_actionManager = nullptr;
    m_restartRequested = false;
    m_mapRequested = false;
    m_debugClockTimer = 0.0f;
}

CSceneDuskmoor::Widget* CSceneDuskmoor::Cached(Widget*& slot, int tag) {
    if (!slot) slot = GetChildByTag(tag, false);
    return slot;
}

void CSceneDuskmoor::ForgetCachedChildren() {
    m_sceneContainer = m_arrowsContainer = m_overlayContainer = m_boosterParent = nullptr;
    m_updateContainer = m_heldContainer = m_startOverlay = m_boosterPanel = m_craftPanelLayer = nullptr;
}

CSceneDuskmoor::~CSceneDuskmoor() {
    if (s_current == this && !m_replaced) s_current = nullptr;
    // ---- level scripts ----
    if (ILevelScripts* scripts = ILevelScripts::GetInstalled()) scripts->LevelSceneGone(this);
    // ---- end level scripts ----
    ReleaseBonusPanel();
    CDialogWindow::Free(m_dialogWindow);
    delete m_resourcePopups;
    delete m_inventoryManager;
}

void CSceneDuskmoor::SetInventoryManager(CGameInventoryManager* manager) {
    if (manager == m_inventoryManager) return;
    delete m_inventoryManager;
    m_inventoryManager = manager;
}

void CSceneDuskmoor::SetResourcePopups(CResourcePopups* popups) {
    if (popups == m_resourcePopups) return;
    delete m_resourcePopups;
    m_resourcePopups = popups;
}

void CSceneDuskmoor::SetBonusManager(CGameBonusManager* manager) {
    m_bonusManager = manager;
    m_bonusPanel = manager ? manager->GetPanel() : nullptr;
}

void CSceneDuskmoor::ReleaseBonusPanel() {
    // A later scene may have taken the bar over already.
    if (m_bonusManager && m_bonusPanel && m_bonusManager->GetPanel() == m_bonusPanel) m_bonusManager->ForgetPanel();
    m_bonusManager = nullptr;
    m_bonusPanel = nullptr;
}

// ---- levels ----

void CSceneDuskmoor::LoadLevel(int32_t levelId, bool lux) {
    // Stored now: the fallback in Update must not start a level again while this one waits.
    m_levelId = levelId;
    m_luxLevel = lux;
    // A level built here already is replaced by a new scene: its objects point at this road.
    if (m_levelStarted) {
        m_restartRequested = true;
        return;
    }
    // One begin at a time; it starts whichever level was asked last.
    if (m_beginPending) return;
    // ---- level preloader ----
    if (CLevelPreloader* preloader = OpenPreloader()) preloader->SetLevel(levelId, lux);
    // ---- end level preloader ----
    m_beginPending = true;
    After(kBeginDelaySeconds, [this] {
        m_beginPending = false;
        BeginLevel();
    });
}

void CSceneDuskmoor::BeginLevel() {
    ReadLayoutValues();
    StartLevel(m_levelId);
    // ---- level preloader: the built level stands still under the cover ----
    if (CLevelPreloader* preloader = OpenPreloader()) preloader->SetBlocking(true);
    // ---- end level preloader ----
}

CLevelPreloader* CSceneDuskmoor::OpenPreloader() const {
    CLevelPreloader* preloader = m_preloader.Get();
    return preloader && !preloader->IsReleased() ? preloader : nullptr;
}

void CSceneDuskmoor::ReadLayoutValues() {
    m_layout = SLayoutValues();
    QVX::CValuesStore values;
    if (!LoadLayoutValues(kLayoutPath, values, "the HUD keeps its 4:3 layout")) return;
    values.GetFloat("pause_button_offset_x_4x3", m_layout.pauseOffset4x3);
    values.GetFloat("pause_button_offset_x_16x9", m_layout.pauseOffsetWide);
    values.GetFloat("craft_button_offset_x_4x3", m_layout.craftOffset4x3);
    values.GetFloat("craft_button_offset_x_16x9", m_layout.craftOffsetWide);
    values.GetFloat("minimal_resolution_x", m_layout.minimalWideWidth);
    std::string tags;
    values.GetString("wide_mode_layers_offs", tags);
    std::istringstream list(tags);
    for (std::string tag; std::getline(list, tag, ',');) {
        try {
            m_layout.wideOnlyTags.push_back(std::stoi(tag));
        } catch (const std::exception&) {
            QVX::GetLog().WriteError(std::string("In-game scene: '") + kLayoutPath +
                                     "' names a wide-only tag that is no number: '" + tag + "'");
        }
    }
}

void CSceneDuskmoor::StartLevel(int32_t levelId) {
    if (m_levelStarted) {
        QVX::GetLog().WriteError("In-game scene: level " + std::to_string(m_levelId) +
                                 " is built in this scene already; level " + std::to_string(levelId) +
                                 " starts in a new one");
        m_levelId = levelId;
        m_restartRequested = true;
        return;
    }
    m_levelStarted = true;
    CBallance* ballance = CBallance::GetInstance();
    const SLevelBallance record = m_luxLevel ? ballance->GetLuxLevel(levelId) : ballance->GetLevel(levelId);

    m_levelTimer = 0.0f;
    m_manualFinish = false;
    m_levelId = levelId;
    m_field.Clear();

    // A goal list left by an earlier start of this scene goes with its level.
    if (m_tasks) m_tasks->Destroy();
    m_tasks = nullptr;
    m_inventory.Clear();
    ForgetCachedChildren();
    m_helpTimer = m_idleTimer = m_trophy17Timer = m_clickWindow = 0.0f;
    m_goalsDone = false;
    m_winStarted = false;

    Widget* updateContainer = GetUpdateContainer();
    m_resources.FindWidgets(this);
    m_resources.Init(0, 0, 0, 0, 0);

    m_tasks = CGameTasks::Create();
    updateContainer->AddChild(m_tasks);

    // Before the field: objects ask it how to describe themselves while they load.
    m_boosterManager = CGameBoosterManager::Create();
    m_boosterManager->LoadLevel(levelId, m_luxLevel);
    updateContainer->AddChild(m_boosterManager);
    CGameBonusManager* bonuses = CGameBonusManager::GetInstance();
    bonuses->Init();
    SetBonusManager(bonuses);
    m_bonusManager->SetBonusType(record.bonusType);
    // The bar outlives the scene: it asks whichever scene is current for the boosters used.
    m_bonusManager->SetUsedBoosterCounter([] {
        CSceneDuskmoor* scene = GetCurrent();
        return scene && scene->GetBoosterManager() ? scene->GetBoosterManager()->GetUsedBoostersCount() : 0;
    });
    SetResourcePopups(new CResourcePopups());
    // ---- inventory bar: a new one for each level over the layout's slots ----
    SetInventoryManager(new CGameInventoryManager());
    m_inventoryManager->Init(this);
    // ---- end inventory bar ----

    m_levelDone = false;
    m_startPanel = GetChildByTag(kStartPanelTag, true);
    m_startListA = GetChildByTag(kStartListATag, true);
    m_startListB = GetChildByTag(kStartListBTag, true);

    if (auto* number = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kLevelNumberTag, true))) {
        std::u16string text = number->GetTemplateText();
        const std::u16string id = QVX::Utf8ToUtf16(std::to_string(levelId));
        for (size_t at = text.find(u"%s"); at != std::u16string::npos; at = text.find(u"%s", at + id.size()))
            text.replace(at, 2, id);
        number->SetText(text);
    }

    if (IGameProfile* profile = IGameProfile::GetCurrent()) {
        profile->ResetTrophyProgress("trophy_17");
        profile->ResetTrophyProgress("trophy_18");
        if (ConfigInt("morvane_version", 1) == 3) profile->ResetTrophyProgress("trophy_26");
    }

    if (Widget* parent = m_bonusManager->GetParent()) parent->RemoveChild(m_bonusManager);
    updateContainer->AddChild(m_bonusManager);

    // The run's win window, made on the first level start and taken from the last level.
    // ---- crafting: the run's window and panel, taken from the last level and reset ----
    m_craftWindow = CCraftWindow::GetShared();
    if (Widget* parent = m_craftWindow->GetParent()) parent->RemoveChild(m_craftWindow);
    m_craftWindow->ResetForLevel();
    // ---- end crafting ----
    if (!m_winWindow) m_winWindow = CWinWindow::GetShared();
    if (Widget* parent = m_winWindow->GetParent()) parent->RemoveChild(m_winWindow);
    // ---- tutorial: the run's window, made on its first step, taken from the last level and reset ----
    if (CTutorialWindow* tutorial = CTutorialWindow::GetExisting()) {
        if (Widget* parent = tutorial->GetParent()) parent->RemoveChild(tutorial);
        tutorial->ResetForLevel();
    }
    // ---- end tutorial ----
    // ---- crafting ----
    m_craftManager = CGameCraftManager::GetInstance();
    if (Widget* parent = m_craftManager->GetParent()) parent->RemoveChild(m_craftManager);
    m_craftManager->ResetForLevel();
    // ---- end crafting ----

    Widget* held = GetHeldContainer();
    // ---- dialogue window: made anew for each level; the one of an earlier start is freed ----
    CDialogWindow::Free(m_dialogWindow);
    m_dialogWindow = CDialogWindow::Create();
    held->AddChild(m_dialogWindow);
    // ---- end dialogue window ----
    held->SetUpdatable(false);

    m_field.LoadLevel(levelId, m_luxLevel);

    m_actionManager = CGameActionManager::GetInstance();
    m_actionManager->Reset();

    m_timeBar = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(kTimeBarTag, true));
    if (m_timeBar) m_timeBar->SetPercent(false, 1.0f);

    // A record with fewer entries reads 0 for the rest.
    int32_t start[CGameResources::kCount] = {};
    for (size_t i = 0; i < record.startResources.size() && i < CGameResources::kCount; ++i)
        start[i] = record.startResources[i];
    m_resources.Init(start[0], start[1], start[2], start[3], start[4]);

    m_starLimits = SStarLimits::FromTime(record.time);
    m_field.RefreshMarks(0);

    // ---- info panel: made anew for each level, in its holder (a plain one when the layout lacks it) ----
    Widget* infoHolder = GetChildByTag(kInfoPanelHolderTag, false);
    if (!infoHolder) {
        infoHolder = CreateWidget<Widget>();
        infoHolder->SetTag(kInfoPanelHolderTag);
        AddChild(infoHolder);
    }
    if (m_infoPanel) m_infoPanel->Destroy();
    m_infoPanel = CInfoPanel::Create();
    infoHolder->AddChild(m_infoPanel);
    // ---- end info panel ----

    // ---- crafting: the panel in its layer, the window among the windows; button 100 opens it ----
    if (Widget* layer = GetCraftPanelLayer()) layer->AddChild(m_craftManager);
    GetWindowsLayer()->AddChild(m_craftWindow);
    // A direct child: the bonus bar inside its panel has tag 100 too.
    if (auto* craftButton = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCraftButtonTag, false)))
        craftButton->SetCallback([this](Widget*, ui::CButtonWidget_EventType kind) {
            if (kind != ui::ButtonEvent_Clicked || !m_craftWindow) return;
            m_craftWindow->Show();
            if (Widget* parent = m_craftWindow->GetParent()) parent->BringChildToFront(m_craftWindow);
        });
    // ---- end crafting ----
    GetWindowsLayer()->AddChild(m_winWindow);
    // ---- pause window: the run's window among the windows; the HUD's pause button opens it ----
    if (!m_pauseWindow) m_pauseWindow = CPauseWindow::GetShared();
    if (Widget* parent = m_pauseWindow->GetParent()) parent->RemoveChild(m_pauseWindow);
    GetWindowsLayer()->AddChild(m_pauseWindow);
    // ---- end pause window ----

    // Direct children: the HUD's panels, the level's widgets and the windows hold tags 100 and 101
    // of their own.
    m_pauseButton = GetChildByTag(kPauseButtonTag, false);
    // ---- pause window ----
    if (auto* pauseButton = dynamic_cast<ui::CButtonWidget*>(m_pauseButton))
        pauseButton->SetCallback([this](Widget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) ShowPauseWindow();
        });
    // ---- end pause window ----
    if (Widget* overlay = GetStartOverlay())
        overlay->SetListener([this](Widget* widget, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData) {
            return OnStartOverlayEvent(widget, kind);
        });

    if (QVX::CSoundManager* sounds = Sounds("the level's sounds and ambience not played")) {
        sounds->LoadSounds(std::string(m_luxLevel ? "xml/levels_lux/" : "xml/levels/") + std::to_string(levelId) +
                           "/sounds.xml");
        if (QVX::CBasePlayer* player = CurrentPlayer())
            sounds->SetGroupVolume(player->GetSoundVolume() / 100.0f, "sounds");
        StopAmbience();
        m_ambience = record.ambience;
        m_ambience2 = record.ambience2;
        if (!m_ambience.empty()) sounds->Play(m_ambience);
        if (!m_ambience2.empty()) sounds->Play(m_ambience2);
    }

    OnRenderChange(QVX::RENDER_CHANGE_AFTER);
    // ---- level preloader ----
    if (CLevelPreloader* preloader = OpenPreloader()) preloader->OnLevelBuilt();
    // ---- end level preloader ----
}

// ---- tutorial ----
void CSceneDuskmoor::AttachTutorialWindow() {
    CTutorialWindow* tutorial = CTutorialWindow::GetInstance();
    Widget* layer = GetWindowsLayer();
    if (!layer || tutorial->GetParent() == layer) return;
    if (Widget* parent = tutorial->GetParent()) parent->RemoveChild(tutorial);
    layer->AddChild(tutorial);
}
// ---- end tutorial ----
// ---- music ----
void CSceneDuskmoor::KeepMusicGoing() {
    const SFrontEndWindows& frontEnd = SFrontEndWindows::Get();
    if (frontEnd.keepMusic) {
        frontEnd.keepMusic();
        return;
    }
    static bool reported = false;
    if (!reported) QVX::GetLog().WriteInfo("In-game scene: no music playlist here; the level stays silent");
    reported = true;
}
// ---- end music ----

void CSceneDuskmoor::StopAmbience() {
    QVX::CSoundManager* sounds = SEngineServices::Get().sounds;
    if (!sounds) return;
    if (!m_ambience.empty()) sounds->Stop(m_ambience);
    if (!m_ambience2.empty()) sounds->Stop(m_ambience2);
}

CSceneDuskmoor::ReturnCodes CSceneDuskmoor::OnStartOverlayEvent(Widget* overlay, ui::CBaseWidget_EventType kind) {
    if (!overlay || overlay->IsDisabled()) return ui::ReturnCodes_NotHandled;
    if (kind == ui::WidgetEvent_MouseUpInside && m_waitingForStart) {
        m_waitingForStart = false;
        helpers::CActionQueue* fade = helpers::CActionQueue::Create();
        helpers::CActionQueue* shrink = helpers::CActionQueue::Create();
        if (m_startPanel) fade->AddAction(helpers::CHideAction::Create(m_startPanel, 18, 0.3f, 0.0f));
        if (m_startListA && m_startListB) {
            const auto& a = m_startListA->GetChildren();
            const auto& b = m_startListB->GetChildren();
            // The lists pair up by index; the shorter one ends the pairs.
            for (size_t i = 0; i < a.size() && i < b.size() && a[i]->IsVisible(); ++i) {
                shrink->AddAction(helpers::CScaleByAction::Create(b[i], 18, 0.015f, Vector(0.2f, 0.2f, 0.0f), 0.0f));
                shrink->AddAction(helpers::CScaleByAction::Create(a[i], 18, 0.015f, Vector(0.2f, 0.2f, 0.0f), -1.0f));
                shrink->AddAction(helpers::CScaleToAction::Create(b[i], 17, 0.015f, Vector(0.0f, 0.0f, 0.0f), 0.0f));
                shrink->AddAction(helpers::CScaleToAction::Create(a[i], 17, 0.015f, Vector(0.0f, 0.0f, 0.0f), 0.0f));
                fade->AddAction(helpers::CHideAction::Create(a[i], 18, 0.05f, 0.0f));
                fade->AddAction(helpers::CHideAction::Create(b[i], 18, 0.05f, 0.025f));
            }
        }
        // The fading entries live inside the overlay: both queues run under it and go with it,
        // and it goes once the fade is surely over, not at once. Until then it takes no input.
        overlay->SetDisabled(true);
        overlay->AddChild(fade);
        overlay->AddChild(shrink);
        After(kStartFadeSeconds, [this, overlay] {
            if (m_startOverlay == overlay) m_startOverlay = nullptr;
            m_startPanel = m_startListA = m_startListB = nullptr;
            overlay->Destroy();
        });
        GetHeldContainer()->SetUpdatable(true);
    }
    return kind == ui::WidgetEvent_MouseDownInside || kind == ui::WidgetEvent_MouseUpInside ? ui::ReturnCodes_Handled
                                                                                             : ui::ReturnCodes_NotHandled;
}

// ---- the frame ----

CSceneDuskmoor::ReturnCodes CSceneDuskmoor::Update(float seconds) {
    const int32_t version = ConfigInt("morvane_version", 1);
    // ---- music: a track that has ended is followed by another ----
    KeepMusicGoing();
    // ---- end music ----
    if (m_restartRequested) {
        RunLevelSequence();
        return ui::ReturnCodes_NotHandled;
    }
    if (m_mapRequested) OpenMap();
    if (m_levelId == -1) LoadLevel(kFallbackLevel, false);

    const ReturnCodes children = CBaseWidget::Update(seconds);
    if (children > ui::ReturnCodes_Ignored) return children;

    // ---- tutorial: a shown step holds the level's clocks ----
    const CTutorialWindow* tutorial = CTutorialWindow::GetExisting();
    const bool tutorialShown = tutorial && tutorial->IsStepShown();
    // ---- end tutorial ----
    if (!m_waitingForStart && !tutorialShown) UpdatePlayTimers(seconds, version);
    if (m_actionManager) m_actionManager->Update(seconds);
    return ui::ReturnCodes_NotHandled;
}

void CSceneDuskmoor::UpdatePlayTimers(float seconds, int32_t version) {
    IGameProfile* profile = IGameProfile::GetCurrent();
    if (m_idleTimer < kIdleSeconds) {
        m_idleTimer += seconds;
        if (m_idleTimer >= kIdleSeconds) {
            m_idleTimer = kIdleSeconds;
            if (profile) profile->AddTrophyProgress("trophy_16", 1);
        }
    }
    if (version >= 3) {
        if (m_helpTimer < kHelpSeconds) {
            m_helpTimer += seconds;
            // The objects' help marks come with their own work; the timer only keeps its beat.
            if (m_helpTimer >= kHelpSeconds) m_helpTimer = 0.0f;
        }
        if (m_clickWindow > 0.0f) {
            m_clickWindow -= seconds;
            if (m_clickWindow <= 0.0f) {
                m_clickWindow = 0.0f;
                if (profile) profile->ResetTrophyProgress("trophy_25");
            }
        }
    }
    m_trophy17Timer += seconds;
    if (m_trophy17Timer >= kTrophy17Seconds) {
        m_trophy17Timer = 0.0f;
        if (profile) profile->ResetTrophyProgress("trophy_17");
    }
    if (m_resourcePopups) m_resourcePopups->Update(seconds);
    UpdateLevelTimer(seconds);
    if (m_debugClock) {
        m_debugClockTimer += seconds;
        if (m_debugClockTimer > 1.0f) {
            const int total = static_cast<int>(m_levelTimer);
            m_debugClock->SetText(QVX::Utf8ToUtf16(TwoDigits(total / 60) + ":" + TwoDigits(total % 60)));
            m_debugClockTimer = 0.0f;
        }
    }
}

void CSceneDuskmoor::UpdateLevelTimer(float seconds) {
    IGameProfile* profile = IGameProfile::GetCurrent();
    const bool relaxed = profile && profile->GetMode() == 2;
    // The time-stop bonus holds the clock while it runs.
    const bool stopped = m_bonusManager && m_bonusManager->IsSlotActive(2);
    if (!m_levelDone && !relaxed && !stopped) m_levelTimer += seconds;
    if (m_timeBar) m_timeBar->SetPercent(false, m_starLimits.TimeLeftShare(m_levelTimer));
}

CSceneDuskmoor::ReturnCodes CSceneDuskmoor::OnMouseDown(const Vector& point, int button) {
    m_helpTimer = 0.0f;
    m_idleTimer = 0.0f;
    if (ConfigInt("morvane_version", 1) >= 3) {
        m_clickWindow = kClickWindowSeconds;
        if (IGameProfile* profile = IGameProfile::GetCurrent()) profile->AddTrophyProgress("trophy_25", 1);
    }
    return CBaseWidget::OnMouseDown(point, button);
}

void CSceneDuskmoor::OnRenderChange(QVX::RenderChangeType type) {
    CBaseWidget::OnRenderChange(type);
    if (m_levelId == -1) return;
    const Vector size = SEngineServices::Get().GetCanvasSize("the HUD keeps its layout");
    if (size.x <= 0.0f) return;
    SetSize(size);
    if (Widget* panel = GetBoosterPanel()) {
        const float scale = panel->GetScale().x;
        panel->SetSize(scale != 0.0f ? Vector(size.x / scale, size.y / scale, 0.0f) : size);
    }
    const bool wide = size.x > m_layout.minimalWideWidth;
    const struct {
        int tag;
        int wideKind;
        float wideX;
        float narrowX;
    } buttons[] = {{kPauseButtonTag, QVX::HS_UL, m_layout.pauseOffsetWide, m_layout.pauseOffset4x3},
                   {kCraftButtonTag, QVX::HS_UR, m_layout.craftOffsetWide, m_layout.craftOffset4x3}};
    for (const auto& entry : buttons) {
        // Direct children: the bonus bar inside the HUD's top panel carries tag 100 too.
        Widget* button = GetChildByTag(entry.tag, false);
        if (!button) continue;
        const int kind = wide ? entry.wideKind : QVX::HS_MU;
        button->SetAnchor(kind);
        button->SetHotSpot(kind, Vector());
        button->SetPositionX(wide ? entry.wideX : entry.narrowX);
        button->UpdateLayout();
    }
    for (int32_t tag : m_layout.wideOnlyTags)
        if (Widget* layer = GetChildByTag(tag, true)) layer->SetVisible(wide);
}

void CSceneDuskmoor::OnFocusChange(QVX::FocusChangeType type) {
    CBaseWidget::OnFocusChange(type);
    // ---- pause window: losing the focus pauses the level, unless a window is up already ----
    if (type == QVX::FOCUS_LOST) ShowPauseWindow();
    // ---- end pause window ----
}

// ---- pause window ----
bool CSceneDuskmoor::ShowPauseWindow() {
    if (!m_pauseWindow || m_pauseWindow->IsShown()) return false;
    if (m_winWindow && m_winWindow->IsShown()) return false;
    if (m_infoPanel) m_infoPanel->Hide();
    m_pauseWindow->Show();
    m_pauseWindow->BringToFront();
    return true;
}
// ---- end pause window ----

void CSceneDuskmoor::Reload() {
    if (QVX::CResourceManager* cache = SEngineServices::Get().cache) cache->ReleaseUnused();
    // The running level's objects point at their records until the new level replaces them:
    // the object table is read over itself, so every record stays where it is. Nothing keeps
    // a balance record, so that table starts empty (read over itself its house lists would
    // double).
    CObjectsConfig::GetInstance()->Load();
    CBallance::GetInstance()->Reload();
    CGameBonusManager::GetInstance()->ReloadConfig();
    LoadLevel(m_levelId, m_luxLevel);
    OnRenderChange(QVX::RENDER_CHANGE_AFTER);
}

CSceneDuskmoor::ReturnCodes CSceneDuskmoor::OnKeyEvent(ui::CBaseWidget_EventType kind, int key) {
    if (kind != ui::WidgetEvent_KeyUp) return ui::ReturnCodes_NotHandled;
    if (key == kKeyEscape) {
        // ---- pause window: a shown one takes the key itself and hides ----
        return ShowPauseWindow() ? ui::ReturnCodes_Handled : ui::ReturnCodes_NotHandled;
        // ---- end pause window ----
    }
    if (!ConfigBool("cheats")) return ui::ReturnCodes_NotHandled;
    switch (key) {
        case kKeyPageUp:
        case kKeyPageDown: {
            const int32_t id = m_levelId + (key == kKeyPageUp ? -1 : 1);
            const bool lux = m_luxLevel;
            // Init rebuilds the tree this listener belongs to: run once the walk is over.
            After(0.0f, [this, id, lux] {
                Init();
                LoadLevel(id, lux);
            });
            break;
        }
        case kKeyB: ToggleHud(); break;
        // ---- inventory bar ----
        case kKeyH:
        case kKeyJ:
        case kKeyK:
            if (m_inventoryManager)
                m_inventoryManager->RemoveItem(key == kKeyH ? "food" : key == kKeyJ ? "wood" : "stone", 1);
            break;
        case kKeyI:
        case kKeyY:
            if (m_inventoryManager) m_inventoryManager->AddItem(key == kKeyI ? "stone" : "food", 1);
            break;
        // ---- end inventory bar ----
        case kKeyM:
            for (int i = 0; i < CGameResources::kCount; ++i) m_resources.Add(i, 500);
            break;
        case kKeyU:
            Win(true);
            StoreStars(3);
            break;
        // ---- scene editor ----
        case kKeyF3:
            if (!CEditorHook::Open(m_levelId, m_luxLevel))
                QVX::GetLog().WriteError("In-game scene: no scene editor is installed; the level stays");
            return ui::ReturnCodes_Handled;
        // ---- end scene editor ----
        case kKeyF5: EditDebugScript(); break;
        default: break;
    }
    return ui::ReturnCodes_NotHandled;
}

void CSceneDuskmoor::EditDebugScript() {
    // Beside the resource folder, where the developer tools live.
    const std::string resources = QVX::g_pApplication ? QVX::g_pApplication->GetScreen().GetResourceFolderUtf8() : ".";
    // The resource folder ends in '/': going up through ".." reaches its parent.
    const std::filesystem::path folder =
        (std::filesystem::absolute(resources) / "..").lexically_normal() / "Tools" / "notepad" / "tmp";
    const std::filesystem::path file = folder / "debug_script.lua";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (!std::ofstream(file, std::ios::trunc)) {
        QVX::GetLog().WriteError("In-game scene: cannot write " + file.string());
        return;
    }
    std::string error;
    const bool edited = QVX::platform::EditFileAndWait(file.string(), error);
    if (QVX::g_pApplication) QVX::g_pApplication->RaiseWindow();
    if (!edited) {
        QVX::GetLog().WriteError("In-game scene: the debug script was not edited: " + error);
        return;
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QVX::stratum::scripting::CScriptManager::GetInstance().RunScriptIfAny(this, text);
}

void CSceneDuskmoor::ToggleHud() {
    for (int tag : {999, 303, 306, kBoosterPanelTag, kTimeBarTag})
        if (Widget* child = GetChildByTag(tag, true)) child->SetVisible(!child->IsVisible());
    if (Widget* pause = GetChildByTag(kPauseButtonTag, false)) pause->SetVisible(!pause->IsVisible());
    for (const char* name : {"t1", "t2", "t3"})
        if (Widget* child = GetChildByName(name, true)) child->SetVisible(!child->IsVisible());
    for (int tag : {110, 111, 112})
        if (Widget* child = GetChildByTag(tag, true)) child->SetVisible(false);
}

CSceneDuskmoor::ReturnCodes CSceneDuskmoor::DrawAfterChildren(QVX::CRenderState& state) {
    (void)state;
    if (!ConfigBool("cheats")) return ui::ReturnCodes_NotHandled;
    const QVX::CInputManager* input = SEngineServices::Get().input;
    IFieldPerson* hero = m_field.GetMorvane();
    if (!input || !hero || !input->IsKeyDown(kKeyP)) return ui::ReturnCodes_NotHandled;
    Widget* widget = hero->GetWidget();
    const Vector mouse = input->GetMousePosition();
    widget->SetPosition(mouse);
    widget->SetLayer(hero->GetFieldLayer() * 1000 + static_cast<int32_t>(mouse.y));
    return ui::ReturnCodes_NotHandled;
}

void CSceneDuskmoor::ShowSurvey() {
    Widget* survey = CreateWidget<Widget>();
    survey->LoadFromXML(kSurveyLayoutPath);
    survey->SetListener([](Widget*, ui::CBaseWidget_EventType, ui::CBaseWidget_EventData) {
        return ui::ReturnCodes_Handled;
    });
    if (Widget* quit = survey->GetChildByTag(100, true))
        quit->SetListener([](Widget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData) {
            if (kind == ui::WidgetEvent_MouseUpInside && QVX::g_pApplication) QVX::g_pApplication->QuitApplication();
            return ui::ReturnCodes_Handled;
        });
    AddChild(survey);
    BringChildToFront(survey);
}

// ---- the level's end ----

void CSceneDuskmoor::OnAllGoalsDone() {
    if (m_goalsDone) return;
    m_goalsDone = true;
    After(kEndLevelDelaySeconds, [this] { m_field.EndLevel(); });
    m_levelDone = true;
    StoreStars(GetStars());
}

void CSceneDuskmoor::StoreStars(int stars) {
    IGameProfile* profile = IGameProfile::GetCurrent();
    if (!profile) {
        QVX::GetLog().WriteError("In-game scene: no player profile to keep the " + std::to_string(stars) +
                                 " stars of level " + std::to_string(m_levelId));
        return;
    }
    if (m_luxLevel)
        profile->SetLuxLevelStars(m_levelId, stars);
    else
        profile->SetLevelStars(m_levelId, stars);
}

void CSceneDuskmoor::Win(bool fromScript) {
    // The hero walks over the finish point on ordinary errands too: only the finish walk counts,
    // also where it hands the end to the level's finish script.
    if (!fromScript && !m_levelDone) return;
    if (m_manualFinish && !fromScript) {
        if (ILevelScripts* scripts = ILevelScripts::GetInstalled()) {
            const std::string finish = m_field.GetFinishScript();
            if (!finish.empty()) scripts->RunLevelScript(finish);
        }
        return;
    }
    if (m_winStarted) return;
    m_winStarted = true;
    if (m_manualFinish)
        ShowWinWindow();
    else
        After(kWinWindowDelaySeconds, [this] { ShowWinWindow(); });
    CArrayCallbacks::RunHook("before_win", nullptr);
}

void CSceneDuskmoor::ShowWinWindow() {
    if (m_infoPanel) m_infoPanel->Hide();
    if (!m_winWindow) {
        QVX::GetLog().WriteError("In-game scene: no win window before the level has started");
        return;
    }
    m_winWindow->Show();
    m_winWindow->BringToFront();
    m_winWindow->SetStars(GetStars());
}

void CSceneDuskmoor::FadeOutThen(bool& request) {
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    if (Widget* cover = GetChildByTag(kFadeCoverTag, false))
        queue->AddAction(helpers::CShowAction::Create(cover, 0, 0.2f, -1.0f));
    queue->AddAction(helpers::CSleepAction::Create(0.1f));
    queue->AddAction(helpers::CCallbackAction::Create([&request] { request = true; }));
    AddChild(queue);
}

void CSceneDuskmoor::RestartLevel() { FadeOutThen(m_restartRequested); }

void CSceneDuskmoor::LeaveLevel() { FadeOutThen(m_mapRequested); }

void CSceneDuskmoor::GoToNextLevel() {
    ++m_levelId;
    CArrayCallbacks::RunHook("before_next_level", this);
    RestartLevel();
}

void CSceneDuskmoor::RunLevelSequence() {
    if (QVX::CSoundManager* sounds = SEngineServices::Get().sounds) sounds->StopGroup("sounds");
    if (ConfigBool("survey") && m_levelId >= ConfigInt("survey_level", 999)) {
        ShowSurvey();
        m_restartRequested = false;
        return;
    }
    if (m_levelId > (m_luxLevel ? kLastLuxLevel : kLastLevel)) {
        m_restartRequested = false;
        ShowSetCredits();
        return;
    }
    m_restartRequested = false;
    CSceneDuskmoor* next = Create();
    next->LoadLevel(m_levelId, m_luxLevel);
    s_current = next;
    m_replaced = true;
    SwitchScene(next);
}

// ---- credits after the last level of a set ----
void CSceneDuskmoor::ShowSetCredits() {
    const auto& showCredits = SFrontEndWindows::Get().showCredits;
    if (!showCredits) {
        static bool told = false;
        if (!told) QVX::GetLog().WriteInfo("In-game scene: the set is done; no credits here, the map follows");
        told = true;
        m_mapRequested = true;
        return;
    }
    // The closing message follows the standard set only, in the edition that has more to come.
    const bool finalMessage = !m_luxLevel && ConfigBool("lux");
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    const uint64_t serial = registry.GetSerial(this);
    showCredits(finalMessage, [this, serial] {
        // The credits may outlive this scene (a scene switch while they were open).
        if (QVX::stratum::managers::CWidgetRegistry::GetInstance().GetSerial(this) == serial) m_mapRequested = true;
    });
}
// ---- end credits ----

void CSceneDuskmoor::OpenMap() {
    m_mapRequested = false;
    QVX::stratum::managers::CScenesManager* scenes = QVX::stratum::managers::CScenesManager::GetExisting();
    // Until the map scene is registered the manager says so and the level stays.
    Widget* map = scenes ? scenes->CreateScene("map") : nullptr;
    if (!map) {
        QVX::GetLog().WriteInfo("In-game scene: the map scene is not there yet; the level stays");
        return;
    }
    // ---- map: a lux level goes back to the lux set's map ----
    if (m_luxLevel) {
        if (const auto& makeLuxMap = SFrontEndWindows::Get().makeLuxMap)
            makeLuxMap(map);
        else
            QVX::GetLog().WriteError("In-game scene: no way to the lux set's map here; the standard map opens");
    }
    // ---- end map ----
    StopAmbience();
    if (QVX::CSoundManager* sounds = SEngineServices::Get().sounds) sounds->StopGroup("sounds");
    SwitchScene(map);
}

void CSceneDuskmoor::After(float seconds, std::function<void()> callback) {
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    queue->AddAction(helpers::CSleepAction::Create(seconds));
    queue->AddAction(helpers::CCallbackAction::Create(std::move(callback)));
    AddChild(queue);
}
