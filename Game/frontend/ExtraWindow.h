#pragma once
#include <array>
#include <functional>
#include <string>

#include "helpers/WindowWidget.h"

namespace QVX::stratum::ui {
class CButtonWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// The collector's edition extras: wallpapers (set on the desktop and copied out), music tracks
// (played and copied out), the stickers and collection items the profile has found, concept art
// (copied out) and biographies, each a section behind a tab; and the way to the strategy guide.
// Copies go into the user's documents folder, never over a file already there.
class CExtraWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayout = "xml/screens/title/extra.xml";
    static constexpr int kWallpapersTag = 300;
    static constexpr int kMusicTag = 301;
    static constexpr int kStickersTag = 302;
    static constexpr int kConceptsTag = 303;
    static constexpr int kBiographiesTag = 304;
    static constexpr int kCollectionTag = 305;
    static constexpr int kFirstTabTag = 101;
    static constexpr int kStickersTabTag = 103;
    static constexpr int kCollectionTabTag = 106;
    static constexpr int kCloseTag = 108;
    static constexpr int kGuideTag = 109;
    static constexpr int kPrevTag = 110;
    static constexpr int kNextTag = 111;
    static constexpr int kCounterTag = 400;
    static constexpr int kTitleTag = 401;
    static constexpr int kPageContainerTag = 0;
    static constexpr int kTabLabelTag = 0;
    static constexpr int kLockMarkTag = 1;
    static constexpr int kTrackTag = 1;
    static constexpr int kSaveTag = 1000;
    static constexpr int kFirstWallpaperTag = 2000;
    static constexpr int kSecondWallpaperTag = 2001;
    static constexpr int kCountTextTag = 50;
    static constexpr const char* kSaveFolderKey = "lux_save_folder";
    static constexpr const char* kWallpaperFolder = "images/lux/wallpapers/result/";
    static constexpr const char* kConceptFolder = "images/lux/concepts/result/";
    static constexpr const char* kTrackFolder = "images/lux/tracks/result/";
    static constexpr const char* kPlayFaces = "images/hud/buttons/comics_forward/";
    static constexpr const char* kStopFaces = "images/hud/buttons/stop/";
    static constexpr const char* kLuxGroup = "lux";

    // Opens the strategy guide for the extras window; the guide installs it. Without one the
    // shared guide slot is asked for level 1.
    using GuideOpener = std::function<void(CExtraWindow* extras)>;
    static void SetGuideOpener(GuideOpener opener);

    static CExtraWindow* Create();
    // The one window of the run, created on first use.
    static CExtraWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();

    void Init() override;
    // Section tag 300 .. 305; any other is logged and ignored.
    void ShowSection(int sectionTag);

    void OnStickersTab(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnCollectionTab(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnPrevPage(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnNextPage(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnWallpaperClicked(QVX::stratum::ui::CBaseWidget* button, int event, int index);
    void OnSaveConceptClicked(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnSaveTracksClicked(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnTrackClicked(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnStrategyGuideClicked(QVX::stratum::ui::CBaseWidget* button, int event);
    // The wallpaper dialog's yes: copies the current page's file of that index (0 or 1) out
    // and makes it the desktop's background.
    void SetWallpaper(int index);

    QVX::stratum::ui::CBaseWidget* GetSection(int sectionTag) const;
    QVX::stratum::ui::CBaseWidget* GetCurrentSection() const { return m_currentSection; }
    QVX::stratum::ui::CButtonWidget* GetPlayingTrack() const { return m_playingTrack; }
    // 1 .. count for the paged sections, 0 for the rest.
    int GetPage(int sectionTag) const;
    int GetPageCount(int sectionTag) const;
    const std::u16string& GetSaveFolder() const { return m_saveFolder; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CExtraWindow() = default;
    ~CExtraWindow() override;

    void OnShow() override;
    void OnHidden() override;

private:
    // The six sections in tag order, with their tabs; page numbers for the paged ones.
    struct SSection {
        QVX::stratum::ui::CBaseWidget* widget = nullptr;
        QVX::stratum::ui::CButtonWidget* tab = nullptr;
        int page = 1;
        int count = 0;
        bool paged = true;
    };
    static constexpr int kSectionCount = 6;

    static CExtraWindow* s_instance;
    static GuideOpener s_guideOpener;

    SSection* Section(int sectionTag);
    const SSection* Section(int sectionTag) const;
    SSection* CurrentSection();
    QVX::stratum::ui::CBaseWidget* PageOf(const SSection& section, int page) const;
    void Step(int delta, QVX::stratum::ui::CBaseWidget* button);
    void BindButton(QVX::stratum::ui::CBaseWidget* root, int tag,
                    std::function<void(QVX::stratum::ui::CBaseWidget*, int)> act, std::string& missing);
    void LightItems();
    void LockTab(int tabTag, bool locked);
    void ShowBlocked(const char* titleId, const char* textId);
    void StopTrack();
    void ShowMessage(const std::string& titleId, const std::string& textId, const std::u16string& fill);
    // Copies the layout's file from the resource folder into the documents folder (and the
    // save folder in it, created when missing). The name written, which may carry a number
    // when the file was there before, comes back in `savedAs`.
    bool CopyOut(const std::string& resourceFolder, const std::string& file, std::string& savedAs,
                 std::string& destination);
    // What the dialogs name: the save folder when set, else the file.
    std::u16string SavedWhere(const std::string& savedAs) const;
    // The profile's music or sound volume / 100, 0 without a profile.
    static float ProfileVolume(bool music);
    static void SetGroupVolume(float volume, const char* group);

    std::array<SSection, kSectionCount> m_sections {};
    QVX::stratum::ui::CBaseWidget* m_currentSection = nullptr;
    QVX::stratum::ui::CButtonWidget* m_currentTab = nullptr;
    QVX::stratum::ui::CButtonWidget* m_prev = nullptr;
    QVX::stratum::ui::CButtonWidget* m_next = nullptr;
    QVX::stratum::ui::CTextWidget* m_counter = nullptr;
    QVX::stratum::ui::CTextWidget* m_title = nullptr;
    QVX::stratum::ui::CButtonWidget* m_playingTrack = nullptr;
    std::u16string m_saveFolder;
    int m_foundStickers = 0;
    int m_foundCollection = 0;
};
