/*
 * Fills one persistent window with a completed trophy and raises it over the rest. Callers that go
 * through the shared display reach the window by a small forwarding object that looks it up at
 * each trophy, so the window can be released and made anew without leaving them a dead pointer.
 */
#include "frontend/TrophyWindow.h"

#include <utility>

#include "frontend/RaisedWindow.h"
#include "frontend/RunnerPlayer.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace {

// Hands each trophy to the run's window, whichever that is by then.
class CSharedTrophyDisplay : public ITrophyDisplay {
public:
    void Present(const STrophyState& state) override { CTrophyWindow::GetInstance()->Present(state); }
};

}  // namespace

CTrophyWindow* CTrophyWindow::Create() { return CreateWidget<CTrophyWindow>(); }

ITrophyDisplay* CTrophyWindow::GetSharedDisplay() {
    static CSharedTrophyDisplay display;
    return &display;
}

CTrophyWindow* CTrophyWindow::s_instance = nullptr;

CTrophyWindow* CTrophyWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void CTrophyWindow::ReleaseShared() {
    // The pointer is cleared before the window goes, so the dying window can no longer be handed
    // out.
    if (CTrophyWindow* window = std::exchange(s_instance, nullptr)) window->DestroyPersistent();
}

CTrophyWindow::~CTrophyWindow() {
    if (s_instance == this) s_instance = nullptr;
    // Matters for a window set directly as the display; the forwarding display never equals this
    // and stays set.
    if (CRunnerPlayer::GetTrophyDisplay() == this) CRunnerPlayer::SetTrophyDisplay(nullptr);
}

void CTrophyWindow::SetTrophy(const STrophyState& state) {
    m_trophyId = state.id;
    if (GetTitle()) GetTitle()->SetText(LocalText(state.id + "_title"));
    if (GetMessage()) GetMessage()->SetText(LocalText(state.id + "_description"));
    if (GetImage()) GetImage()->SetTexture(kImageFolder + state.id + ".png");
}

void CTrophyWindow::Present(const STrophyState& state) {
    SetTrophy(state);
    ShowWindowRaised(this);
}

void CTrophyWindow::OnHidden() {
    CNoticeWindow::OnHidden();
    CRunnerPlayer::OnTrophyWindowHidden();
}
