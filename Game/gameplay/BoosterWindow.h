#pragma once
#include <string>

#include "helpers/WindowWidget.h"

// The window that presents a booster a level has just made available: its title, its text and
// its big icon. One for the run, kept when a level change detaches it.
class CBoosterWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayoutPath = "xml/screens/game/booster.xml";
    static constexpr int kCloseButtonTag = 100;
    static constexpr int kIconTag = 200;
    static constexpr int kTitleTag = 400;
    static constexpr int kTextTag = 401;

    static CBoosterWindow* Create();
    // The run's window, made on first use.
    static CBoosterWindow* GetShared();

    // Persistent; the layout, its three parts and the closing button.
    void Init() override;
    // The strings "booster_<id>_title" and "booster_<id>_text" and the icon
    // "images/hud/tools/booster_<id>_big.png".
    void ShowBooster(const std::string& id);

    QVX::stratum::ui::CBaseWidget* GetTitle() const { return m_title; }
    QVX::stratum::ui::CBaseWidget* GetText() const { return m_text; }
    QVX::stratum::ui::CBaseWidget* GetIcon() const { return m_icon; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CBoosterWindow() = default;
    // The shared window is forgotten when it goes.
    ~CBoosterWindow() override;

private:
    QVX::stratum::ui::CBaseWidget* m_title = nullptr;
    QVX::stratum::ui::CBaseWidget* m_text = nullptr;
    QVX::stratum::ui::CBaseWidget* m_icon = nullptr;
};
