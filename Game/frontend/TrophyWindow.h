#pragma once
#include "frontend/NoticeWindow.h"
#include "frontend/TrophyDisplay.h"
#include "frontend/TrophyState.h"

// Shows a completed trophy: its picture, title and description. When it has hidden, the
// current profile shows its next queued trophy, so trophies follow one another in order.
class CTrophyWindow : public CNoticeWindow, public ITrophyDisplay {
public:
    static constexpr const char* kLayout = "xml/screens/common/trophy.xml";
    static constexpr const char* kImageFolder = "images/hud/trophies/";

    static CTrophyWindow* Create();
    // The one window of the run, created on first use.
    static CTrophyWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();
    // What the profiles show their trophies on: the run's window, made at the first trophy, so
    // its layout does not load at start.
    static ITrophyDisplay* GetSharedDisplay();

    // Title "<id>_title", description "<id>_description", picture "images/hud/trophies/<id>.png".
    void SetTrophy(const STrophyState& state);
    // Fills the window, raises it over everything and shows it.
    void Present(const STrophyState& state) override;
    const std::string& GetTrophyId() const { return m_trophyId; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CTrophyWindow() : CNoticeWindow(kLayout) {}
    ~CTrophyWindow() override;

    void OnHidden() override;

private:
    static CTrophyWindow* s_instance;
    std::string m_trophyId;
};
