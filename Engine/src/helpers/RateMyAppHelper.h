#pragma once
#include <functional>
#include <string>

#include "core/ValuesStore.h"
#include "helpers/WindowWidget.h"
#include "ui/ButtonWidget.h"

namespace QVX::stratum::helpers {

// A window that asks the player to rate the game after enough play: first after 30 minutes,
// once more an hour after a "later", never after a second "later" or a "rate". The answers
// live in a values file of the save folder, so they hold for every profile and across runs.
class CRateMyAppHelper : public ui::CWindowWidget {
public:
    static constexpr const char* kAnswersFile = "ratemyapp_config.cfg";
    static constexpr const char* kLayout = "xml/screens/common/ratemyapp.xml";
    static constexpr int kRateTag = 100;
    static constexpr int kLaterTag = 101;
    static constexpr double kFirstAskSeconds = 1800.0;
    static constexpr double kSecondAskSeconds = 3600.0;
    // Given the link; true when it was handed on.
    using LinkOpener = std::function<bool(const std::string&)>;

    static CRateMyAppHelper* Create();

protected:
    CRateMyAppHelper();
    ~CRateMyAppHelper() override;
    friend class ui::CBaseWidget;

public:
    // Children gone, the window's set-up, persistent, the layout, and the two buttons wired.
    void Init() override;
    // True once the play time has reached the threshold and the player may still be asked;
    // answering true restarts the play-time count.
    bool ShouldShow();
    // Button handlers: they act on a click only.
    void OnRate(ui::CButtonWidget_EventType event);
    void OnLater(ui::CButtonWidget_EventType event);

    const CValuesStore& GetAnswers() const { return m_answers; }
    // Replaces the system's opener (tests hand in a fake one).
    void SetLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }

private:
    bool Answer(const char* key) const;
    void SaveAnswers();

    CValuesStore m_answers;
    LinkOpener m_openLink;
};

}  // namespace QVX::stratum::helpers
