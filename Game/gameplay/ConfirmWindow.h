#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "helpers/WindowWidget.h"

// The program's one message box: a title, a text and one button (a message) or two (a
// question). The callback of the way it was closed runs once it has finished hiding.
//
// A use is SetButtons, the texts, then ShowRaised or ShowIn. While a question is on screen or
// still hiding, a new use waits: its SetButtons opens a waiting request, and the texts and the
// show that follow are kept in it instead of changing the question on screen. Once the dialog
// has closed (its callback run), the waiting requests are set up and shown one at a time.
class CConfirmWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kLayout = "xml/screens/common/dialog.xml";
    static constexpr int kOkTag = 100;
    static constexpr int kYesTag = 101;
    static constexpr int kNoTag = 102;
    // Shown with the button of the same tag minus 200; optional.
    static constexpr int kOkCaptionTag = 300;
    static constexpr int kTitleTag = 400;
    static constexpr int kTextTag = 401;
    // Its width limits the message of SetTextsFitted.
    static constexpr int kBoxTag = 200;
    // Above every layer the screens use (the float 252831.984375 stored as a whole layer).
    static constexpr int32_t kRaisedLayer = 252831;

    static CConfirmWindow* Create();
    // The one dialog every screen shares, created on first use; the program keeps it to the end.
    static CConfirmWindow* GetShared();
    // Gives up the shared dialog (its layout holds pictures of the cache it was made with); the
    // next GetShared makes a new one.
    static void ReleaseShared();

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
    // Adds the dialog to the parent (leaving any other) and shows it.
    void ShowIn(QVX::stratum::ui::CBaseWidget* parent);

    int GetPressedTag() const { return m_pressedTag; }
    int GetMode() const { return m_mode; }
    // Shown, or hiding with its callback still to run.
    bool IsBusy() const { return IsShown() || m_hiding; }
    size_t GetWaitingCount() const { return m_waiting.size(); }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CConfirmWindow() = default;
    ~CConfirmWindow() override;

    void OnShow() override;
    void OnHide() override;
    void OnHidden() override;

private:
    enum class ETexts { None, Ids, Fitted };
    enum class EShow { None, Raised, InParent };
    // A use made while the dialog was busy.
    struct SRequest {
        int mode = 0;
        Callback first;
        Callback second;
        ETexts texts = ETexts::None;
        std::string titleId, textId;
        std::u16string title, text;
        EShow show = EShow::None;
        QVX::stratum::ui::CBaseWidget* parent = nullptr;
        // The parent's registry serial when asked: a new screen at a freed one's address differs.
        uint64_t parentSerial = 0;
    };

    void OnButton(QVX::stratum::ui::CBaseWidget* button);
    void ApplyButtons(int mode, Callback first, Callback second);
    void ApplyTexts(const std::string& titleId, const std::string& textId);
    void ApplyTextsFitted(const std::u16string& title, const std::u16string& text);
    void ApplyShowRaised();
    void ApplyShowIn(QVX::stratum::ui::CBaseWidget* parent);
    void ShowWaiting();
    QVX::stratum::ui::CBaseWidget* Part(int tag, bool required);

    int m_pressedTag = -1;
    int m_mode = 0;
    Callback m_first;
    Callback m_second;
    bool m_hiding = false;
    std::deque<SRequest> m_waiting;
};
