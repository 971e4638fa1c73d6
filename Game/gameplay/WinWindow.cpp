#include "gameplay/WinWindow.h"

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ButtonWidget.h"

namespace ui = QVX::stratum::ui;

CWinWindow* CWinWindow::Create() { return CreateWidget<CWinWindow>(); }

void CWinWindow::Init() {
    CWindowWidget::Init();
    LoadFromXML(kLayoutPath);
    // A won level is left only through the buttons.
    SetEscClose(false);
    SetOpenSound(kOpenSound);
    std::string missing;
    for (int i = 0; i < kStarCount; ++i) {
        m_stars[i] = GetChildByTag(kFirstStarTag + i, true);
        if (!m_stars[i]) missing += " " + std::to_string(kFirstStarTag + i);
    }
    const struct {
        int tag;
        void (CWinWindow::*act)();
    } buttons[] = {{kReplayButtonTag, &CWinWindow::Replay}, {kNextButtonTag, &CWinWindow::NextLevel}};
    for (const auto& button : buttons) {
        auto* widget = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(button.tag, true));
        if (!widget) {
            missing += " " + std::to_string(button.tag);
            continue;
        }
        auto act = button.act;
        widget->SetCallback([this, act](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) (this->*act)();
        });
    }
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Win window: '") + kLayoutPath + "' lacks the tags" + missing);
}

void CWinWindow::SetStars(int earned) {
    earned = std::clamp(earned, 0, kStarCount);
    for (int i = 0; i < kStarCount; ++i)
        if (m_stars[i]) m_stars[i]->SetVisible(i < earned);
}

void CWinWindow::Replay() {
    m_choice = Choice_Replay;
    Hide();
}

void CWinWindow::NextLevel() {
    m_choice = Choice_Next;
    Hide();
}

void CWinWindow::OnHidden() {
    const int32_t choice = m_choice;
    m_choice = Choice_None;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (choice == Choice_None) return;
    if (!scene) {
        QVX::GetLog().WriteError("Win window: no level is being played; the choice is dropped");
        return;
    }
    if (choice == Choice_Replay)
        scene->RestartLevel();
    else
        scene->GoToNextLevel();
}
