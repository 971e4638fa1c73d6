#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"

namespace QVX::stratum::ui {
class CTextWidget;
class CWindowWidget;
}  // namespace QVX::stratum::ui
namespace QVX::stratum::managers {
class CScenesManager;
}
namespace QVX::stratum::helpers {
class CRateMyAppHelper;
}
namespace QVX {
class CValuesStore;
}
class CRunnerPlayer;

// The main menu: the current profile's name and the buttons to the shared windows, a new game
// (through the start comic on a profile's first one) to the map, the bonus to the lux map or the
// edition's guide link, and exit. Version 1 of the content flashes lightning with thunder and
// pulses the emblem; version 2 chases lights and turns leaves. While it lives it is the
// process-wide title scene the title windows attach themselves to.
class CSceneTitle : public QVX::stratum::ui::CBaseWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using ButtonEvent = QVX::stratum::ui::CButtonWidget_EventType;
    // Given the guide link; true when it was handed on.
    using LinkOpener = std::function<bool(const std::string&)>;

    static constexpr const char* kSceneName = "title";
    static constexpr const char* kLayout = "xml/screens/title/title.xml";
    // The edition with a strategy-guide link and without the collector's content.
    static constexpr const char* kGuideLinkLayout = "xml/screens/title/title_sg_qmx.xml";
    static constexpr const char* kStartComic = "xml/comics/start.xml";
    static constexpr const char* kLuxComic = "xml/comics/start_lux.xml";
    static constexpr const char* kMapScene = "map";
    static constexpr const char* kMusic = "title";
    static constexpr const char* kAmbience = "ambience_title";
    static constexpr const char* kThunder = "title_thunder";
    static constexpr const char* kLeafStrip = "images/title/leaf.png";
    static constexpr const char* kLeafMask = "images/effects/mask_transparent.png";
    static constexpr const char* kLightningKey = "lightning_elements";

    static constexpr int kNewGameTag = 100;
    static constexpr int kGameModeTag = 101;
    static constexpr int kOptionsTag = 102;
    static constexpr int kTrophiesTag = 103;
    static constexpr int kExitTag = 104;
    static constexpr int kPlayersTag = 105;
    static constexpr int kExtrasTag = 106;
    static constexpr int kBonusTag = 107;
    static constexpr int kCoverTag = 200;
    static constexpr int kEmblemTag = 250;
    static constexpr int kPlayerNameTag = 400;
    static constexpr int kLightsTag = 1500;
    static constexpr int kLeavesTag = 1600;
    static constexpr int kLeafMaskTag = 333;

    static constexpr float kCoverFadeSeconds = 0.3f;
    static constexpr float kLeavePauseSeconds = 0.1f;
    static constexpr float kThunderPauseSeconds = 7.0f;
    static constexpr float kThunderPauseSpread = 3.0f;
    static constexpr int kLeafFrames = 10;
    static constexpr float kLeafFrameSeconds = 0.14f;
    static constexpr float kLeafScale = 0.7f;

    // Stores the new scene as the title scene before its set-up runs.
    static CSceneTitle* Create();
    // The live title scene, or null.
    static CSceneTitle* GetCurrent();
    // The exit button's rate prompt, made on first use and kept for the run.
    static QVX::stratum::helpers::CRateMyAppHelper* GetRatePrompt();
    // Gives the rate prompt up (tests, shut-down).
    static void ReleaseRatePrompt();
    // The tags "lightning_elements" names, in order; an empty item is tag 0.
    static std::vector<int> LightningTags(const QVX::CValuesStore& values);

    void Init() override;

    // The name text shows the current profile's name (the default profile's when none is current).
    void UpdatePlayerName();
    void OnCoverHidden();
    // One thunder cycle: a pause of 7 to 10 s, the sound and the flash, then the next cycle.
    void PlayThunder();
    void StartGame();
    void OnStartFaded();
    void OnStartComicsEnd();
    void OnLuxFaded();
    void OnLuxComicsEnd();

    void OnNewGame(ButtonEvent event);
    void OnGameMode(ButtonEvent event);
    void OnOptions(ButtonEvent event);
    void OnPlayers(ButtonEvent event);
    void OnTrophies(ButtonEvent event);
    void OnExtras(ButtonEvent event);
    void OnBonus(ButtonEvent event);
    void OnExit(ButtonEvent event);

    // Whose scene changes this one asks for; the program's manager when none is set.
    void SetScenesManager(QVX::stratum::managers::CScenesManager* scenes) { m_scenes = scenes; }
    // Replaces the system's opener of the guide link (tests hand in a fake one).
    void SetLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }

    int GetVersion() const { return m_version; }
    const std::vector<Widget*>& GetLightningElements() const { return m_lightningElements; }
    Widget* GetCover() const { return m_cover; }
    QVX::stratum::ui::CTextWidget* GetPlayerNameText() const { return m_playerName; }
    // True from the start of a fade that leaves the scene; clicks do nothing then.
    bool IsLeaving() const { return m_leaving; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CSceneTitle() = default;
    ~CSceneTitle() override;

private:
    // Binds a button's click; a missing required one is reported once per layout and tag.
    void Bind(int tag, bool required, void (CSceneTitle::*handler)(ButtonEvent));
    Widget* Required(int tag, bool recursive);
    void ReportMissing(int tag);
    void BuildLights();
    void BuildLeaves();
    void StartEmblemPulse();
    // The cover fades in, then `next` runs; false (and nothing started) when already leaving.
    bool FadeOut(void (CSceneTitle::*next)());
    // Adds a shared window to this scene (leaving any other parent) and shows it.
    void Open(QVX::stratum::ui::CWindowWidget* window);
    void PlayComic(const char* path, void (CSceneTitle::*onEnd)());
    void StopTitleSounds();
    void ShowLuxMap();
    QVX::stratum::managers::CScenesManager& Scenes();
    static CRunnerPlayer* Profile();

    int m_version = 1;
    bool m_lux = false;
    std::string m_guideLink;
    std::string m_layout;
    Widget* m_cover = nullptr;
    QVX::stratum::ui::CTextWidget* m_playerName = nullptr;
    std::vector<Widget*> m_lightningElements;
    bool m_leaving = false;
    QVX::stratum::managers::CScenesManager* m_scenes = nullptr;
    LinkOpener m_openLink;
};
