#pragma once
#include <functional>
#include <string>

#include "helpers/WindowWidget.h"

// The program's one message box: a title, a text and one button (a message) or two (a
// question). The callback of the way it was closed runs once it has finished hiding.
class CConfirmWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kLayout = "xml/screens/common/dialog.xml";

    static CConfirmWindow* Create();
    // The one dialog every screen shares, created on first use; never deleted.
    static CConfirmWindow* GetShared();

    void Init() override;

    // Mode 0: one button (100); mode 1: yes (101) and no (102). The first callback answers 100
    // and 101, the second 102 and a close without a button.
    void SetButtons(int mode, Callback first, Callback second);
    // Both are string ids.
    void SetTexts(const std::string& titleId, const std::string& textId);
    // Texts already localised; the message is shrunk to fit box 200.
    void SetTextsFitted(const std::u16string& title, const std::u16string& text);
    // Adds the dialog to the scenes manager's root in front of everything and shows it.
    void ShowRaised();

    int GetPressedTag() const { return m_pressedTag; }
    int GetMode() const { return m_mode; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CConfirmWindow() = default;
    ~CConfirmWindow() override;

    void OnHidden() override;

private:
    int m_pressedTag = -1;
    int m_mode = 0;
    Callback m_first;
    Callback m_second;
};
