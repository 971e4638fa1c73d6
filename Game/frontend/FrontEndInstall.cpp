/*
 * Fills the hooks through which other code opens front-end windows without knowing their classes.
 * Each hook is a lambda that fetches its shared window when called, so registering it opens
 * nothing. A typical call puts the window under the requested parent with Attach, sets its state,
 * then shows it. The trophy display differs: it is fetched during installation.
 */
#include "frontend/FrontEndInstall.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "frontend/CollectiblesWindow.h"
#include "frontend/CollectionWindow.h"
#include "frontend/CreditsWindow.h"
#include "frontend/ExtraWindow.h"
#include "frontend/OptionsWindow.h"
#include "frontend/RaisedWindow.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SceneMap.h"
#include "frontend/StickerWindow.h"
#include "frontend/StrategyGuideWindow.h"
#include "frontend/TrophyWindow.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/ScenesManager.h"

namespace ui = QVX::stratum::ui;

namespace {

// A null parent leaves the window where it is, and the current parent means no work. Otherwise the
// window leaves its old parent before joining the new one, so it is never a child of both.
void Attach(ui::CBaseWidget* window, ui::CBaseWidget* parent) {
    if (!parent || window->GetParent() == parent) return;
    if (window->GetParent()) window->GetParent()->RemoveChild(window);
    parent->AddChild(window);
}

}  // namespace

void InstallFrontEndWindows() {
    SFrontEndWindows& windows = SFrontEndWindows::Get();
    windows.openOptions = [](ui::CBaseWidget* parent) {
        COptionsWindow* options = COptionsWindow::GetInstance();
        Attach(options, parent);
        options->Show();
    };
    windows.showCredits = [](bool finalMessage, std::function<void()> onClose) {
        CCreditsWindow* credits = CCreditsWindow::GetInstance();
        credits->SetFinalMessage(finalMessage);
        // The credits go into the current scene if there is one, else under the scene manager's
        // root.
        ui::CBaseWidget* parent = CSceneDuskmoor::GetCurrent();
        if (!parent) parent = QVX::stratum::managers::CScenesManager::GetInstance().GetRoot();
        Attach(credits, parent);
        credits->SetCloseCallback(std::move(onClose));
        credits->Show();
        credits->BringToFront();
    };
    // ---- strategy guide ----
    windows.openGuide = [](ui::CBaseWidget* parent, int32_t level, bool lux) {
        CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
        Attach(guide, parent);
        // Without a level being played the guide keeps the page it shows.
        if (level > 0) guide->SelectLevel(level, lux);
        guide->Show();
    };
    // ---- end strategy guide ----
    // ---- the guide and the extras reach each other ----
    // The guide keeps a collectibles window of its own.
    CStrategyGuideWindow::SetCollectiblesFactory([]() -> ui::CWindowWidget* { return CCollectiblesWindow::Create(); });
    // From the extras the guide goes beside them and hides them until it is closed.
    CExtraWindow::SetGuideOpener([](CExtraWindow* extras) {
        CStrategyGuideWindow* guide = CStrategyGuideWindow::GetInstance();
        // Extras without a parent of their own hold the guide as their child, so it still has a
        // place to be shown.
        ui::CBaseWidget* parent = extras->GetParent() ? extras->GetParent() : extras;
        guide->SetOpener(extras);
        Attach(guide, parent);
        guide->Show();
    });
    // ---- end the guide and the extras ----
    // ---- map ----
    CSceneMap::InstallFrontEndSlot();
    // ---- end map ----
    CRunnerPlayer::SetTrophyDisplay(CTrophyWindow::GetSharedDisplay());
    // Both notices set their numbers before the window is raised, so it comes up with the new
    // counts. For 3 found of 10, SetCount receives 3, then 10.
    CRunnerPlayer::SetFindNotices(
        [](const std::string& id, int found, int total) {
            CStickerWindow* window = CStickerWindow::GetInstance();
            window->SetSticker(id, found, total);
            ShowWindowRaised(window);
        },
        [](int found, int total) {
            CCollectionWindow* window = CCollectionWindow::GetInstance();
            window->SetCount(found, total);
            ShowWindowRaised(window);
        });
}
