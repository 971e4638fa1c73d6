/*
 * Decides when to show a rating window and remembers the player's reply. The constructor loads
 * earlier answers, ShouldShow weighs them against the play time, and the two button handlers hide
 * the window, record an answer and write the store back at once.
 */
#include "helpers/RateMyAppHelper.h"

#include "core/GameApplication.h"
#include "core/Logger.h"
#include "platform/Processes.h"

namespace QVX::stratum::helpers {

namespace {

constexpr const char* kRated = "is_rated";
constexpr const char* kSkipOnce = "skip_once";
constexpr const char* kSkipTwice = "skip_twice";
constexpr const char* kRateLink = "rate_link";

}  // namespace

CRateMyAppHelper* CRateMyAppHelper::Create() { return CreateWidget<CRateMyAppHelper>(); }

CRateMyAppHelper::CRateMyAppHelper() : m_openLink(platform::OpenLink) {
    if (CPlayersManager* players = CGameApplication::GetPlayersManager())
        m_answers = players->LoadValues(kAnswersFile);
}

CRateMyAppHelper::~CRateMyAppHelper() = default;

void CRateMyAppHelper::Init() {
    // Clearing first keeps a repeated Init from stacking a second copy of the layout.
    DestroyChildren();
    CWindowWidget::Init();
    SetPersistent(true);
    LoadFromXML(kLayout);
    if (auto* rate = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kRateTag, true)))
        rate->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType e) { OnRate(e); });
    if (auto* later = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kLaterTag, true)))
        later->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType e) { OnLater(e); });
}

bool CRateMyAppHelper::Answer(const char* key) const {
    // Starts false, so a key that GetBool does not fill counts as not answered.
    bool value = false;
    m_answers.GetBool(key, value);
    return value;
}

bool CRateMyAppHelper::ShouldShow() {
    // Either answer ends the asking before the play time is read or reset.
    if (Answer(kRated) || Answer(kSkipTwice)) return false;
    CGameApplication* app = g_pApplication;
    if (!app) return false;
    // With no answer the threshold is 1800 seconds; once skip_once is set it is 3600.
    const double threshold = Answer(kSkipOnce) ? kSecondAskSeconds : kFirstAskSeconds;
    if (app->GetPlayTime() < threshold) return false;
    // The next ask comes a full threshold of play after this one.
    app->SetPlayTime(0.0);
    return true;
}

void CRateMyAppHelper::SaveAnswers() {
    CPlayersManager* players = CGameApplication::GetPlayersManager();
    // On failure the answers still hold in m_answers for this run.
    if (!players || !players->SaveValues(m_answers, kAnswersFile))
        GetLog().WriteError(std::string("the rate prompt's answers were not saved to ") + kAnswersFile);
}

void CRateMyAppHelper::OnRate(ui::CButtonWidget_EventType event) {
    if (event != ui::ButtonEvent_Clicked) return;
    Hide();
    // Saved before the link is checked, so the player is not asked again even when the link is
    // rejected or fails to open.
    m_answers.SetBool(kRated, true);
    SaveAnswers();
    std::string link;
    if (const CValuesStore* config = CGameApplication::GetConfig()) config->GetString(kRateLink, link);
    // The link comes from a file a user can edit: the opener takes http and https only.
    if (!platform::IsOpenableLink(link)) {
        GetLog().WriteError("the rate link '" + link + "' is not an http or https link; not opened");
        return;
    }
    if (m_openLink && !m_openLink(link)) GetLog().WriteError("the rate link '" + link + "' could not be opened");
}

void CRateMyAppHelper::OnLater(ui::CButtonWidget_EventType event) {
    if (event != ui::ButtonEvent_Clicked) return;
    Hide();
    // The first "later" sets skip_once, the second finds it set and writes skip_twice, which
    // ShouldShow treats as final.
    m_answers.SetBool(Answer(kSkipOnce) ? kSkipTwice : kSkipOnce, true);
    SaveAnswers();
}

}  // namespace QVX::stratum::helpers
