/*
 * Runs a tabbed window of bonus material: paged sections, a list of playable tracks and buttons
 * that copy files to the player's documents folder. Init fills a table of sections indexed by tag
 * and binds the buttons; after that, tabs and page steps both go through ShowSection, which is the
 * one place that switches sections and refreshes counter, arrows and title. OnShow asks the
 * profile what was found and locks tabs by the result, and shifts the sound group volumes, which
 * OnHidden puts back. Save buttons go through CopyOut and then report in the shared dialog.
 */
#include "frontend/ExtraWindow.h"

#include <string>
#include <utility>
#include <vector>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/ScreenInfo.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "frontend/RunnerPlayer.h"
#include "gameplay/ConfirmWindow.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/GameConfig.h"
#include "platform/Files.h"
#include "platform/Wallpaper.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// Profile volumes are percentages, while sound groups take fractions.
constexpr float kPercent = 100.0f;
// Section tags run on without gaps from kWallpapersTag, so the difference is the section's index
// in m_sections.
constexpr int kStickerSection = CExtraWindow::kStickersTag - CExtraWindow::kWallpapersTag;
constexpr int kCollectionSection = CExtraWindow::kCollectionTag - CExtraWindow::kWallpapersTag;
// Past this many numbered names the folder is taken to be full of them.
constexpr int kMaxNumberedNames = 999;

const QVX::Color kLit(255, 255, 255, 255);
const QVX::Color kUnlit(150, 0, 0, 0);

// Cuts a list at each '|' and drops empty parts: "a.ogg||b.ogg|" gives "a.ogg" and "b.ogg", and an
// empty string gives no names. The loop ends because start moves past the end of the list once no
// further '|' is found.
std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('|', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// A layout names a file, never a path: anything that could climb out of the documents folder
// or into a sub-folder of it is refused.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The name itself when free, else "name (n).ext" with the first free n.
bool FreeFileName(const std::string& folder, const std::string& file, std::string& free) {
    // Folder and file are simply joined, so the folder must end with a slash.
    if (!QVX::platform::PathExists(folder + file)) {
        free = file;
        return true;
    }
    // Only the last dot parts off the extension: "art.old.jpg" becomes "art.old (1).jpg". A name
    // without a dot, or with its last dot in front, is all stem, so ".cfg" becomes ".cfg (1)".
    const size_t dot = file.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : file.substr(dot);
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!QVX::platform::PathExists(folder + candidate)) {
            free = std::move(candidate);
            return true;
        }
    }
    // Every numbered name is taken; the output string is left as it was.
    return false;
}

// Without a string table the text is empty and the lack is reported, so callers can go on and show
// what they have.
std::u16string LocalText(const std::string& id) {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "text '" + id + "' not shown");
        return {};
    }
    return strings->GetText(id);
}

std::u16string FillFirst(const std::u16string& text, const std::u16string& fill) {
    return QVX::ReplaceAll(text, u"%s", fill, false);
}

// Null without a players manager, without a current player, or with a profile of another type;
// LightItems then counts nothing as found.
CRunnerPlayer* Runner() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    return players ? dynamic_cast<CRunnerPlayer*>(players->GetCurrentPlayer()) : nullptr;
}

// Accepts a null root, so sections and tabs that the layout lacks can be passed without a test
// first.
ui::CTextWidget* TextChild(ui::CBaseWidget* root, int tag, bool recursive) {
    return root ? dynamic_cast<ui::CTextWidget*>(root->GetChildByTag(tag, recursive)) : nullptr;
}

}  // namespace

CExtraWindow* CExtraWindow::Create() { return CreateWidget<CExtraWindow>(); }

CExtraWindow* CExtraWindow::s_instance = nullptr;
CExtraWindow::GuideOpener CExtraWindow::s_guideOpener;

// An opener set here is used in place of the front end's own; an empty one gives the front end its
// turn again.
void CExtraWindow::SetGuideOpener(GuideOpener opener) { s_guideOpener = std::move(opener); }

CExtraWindow* CExtraWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

// Emptying the pointer before the window goes lets a later GetInstance create a new one.
void CExtraWindow::ReleaseShared() {
    if (CExtraWindow* window = std::exchange(s_instance, nullptr)) window->DestroyPersistent();
}

CExtraWindow::~CExtraWindow() {
    // A window destroyed some other way must not stay reachable through GetInstance.
    if (s_instance == this) s_instance = nullptr;
}

// Turns a section tag into its table entry, or null for a tag outside the table; callers must test
// the result unless the tag is one of the fixed constants.
CExtraWindow::SSection* CExtraWindow::Section(int sectionTag) {
    const int index = sectionTag - kWallpapersTag;
    return index >= 0 && index < kSectionCount ? &m_sections[static_cast<size_t>(index)] : nullptr;
}

const CExtraWindow::SSection* CExtraWindow::Section(int sectionTag) const {
    const int index = sectionTag - kWallpapersTag;
    return index >= 0 && index < kSectionCount ? &m_sections[static_cast<size_t>(index)] : nullptr;
}

// Only the open section's widget is remembered, so its entry is found by comparing pointers; null
// while no section is open.
CExtraWindow::SSection* CExtraWindow::CurrentSection() {
    for (SSection& section : m_sections)
        if (section.widget && section.widget == m_currentSection) return &section;
    return nullptr;
}

ui::CBaseWidget* CExtraWindow::GetSection(int sectionTag) const {
    const SSection* section = Section(sectionTag);
    return section ? section->widget : nullptr;
}

// 0 stands for a section without pages or an unknown tag, as real pages count from 1.
int CExtraWindow::GetPage(int sectionTag) const {
    const SSection* section = Section(sectionTag);
    return section && section->paged ? section->page : 0;
}

int CExtraWindow::GetPageCount(int sectionTag) const {
    const SSection* section = Section(sectionTag);
    return section && section->paged ? section->count : 0;
}

// A page is found by its number, which is also its tag. The range test comes first, so that a
// number past the last page cannot match some other child that happens to carry that tag.
ui::CBaseWidget* CExtraWindow::PageOf(const SSection& section, int page) const {
    if (!section.widget || page < 1 || page > section.count) return nullptr;
    return section.widget->GetChildByTag(page, true);
}

// Binds a button if it is there; otherwise its tag is added to the list that Init logs as one
// message. A null root counts as a missing button.
void CExtraWindow::BindButton(ui::CBaseWidget* root, int tag, std::function<void(ui::CBaseWidget*, int)> act,
                              std::string& missing) {
    auto* button = root ? dynamic_cast<ui::CButtonWidget*>(root->GetChildByTag(tag, true)) : nullptr;
    if (!button) {
        missing += " " + std::to_string(tag);
        return;
    }
    button->SetCallback(
        [act = std::move(act)](ui::CBaseWidget* clicked, ui::CButtonWidget_EventType kind) { act(clicked, kind); });
}

void CExtraWindow::Init() {
    // Emptied first, so that without a configuration, files go straight into the documents folder.
    m_saveFolder.clear();
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) {
        std::string folder;
        config->GetString(kSaveFolderKey, folder);
        m_saveFolder = QVX::Utf8ToUtf16(folder);
    }
    InitPersistentLayout(kLayout);
    // ShowSection at the end of Init hides whatever these point to, so they must not keep widgets
    // from before the layout was loaded.
    m_currentSection = nullptr;
    m_currentTab = nullptr;
    m_playingTrack = nullptr;
    m_foundStickers = 0;
    m_foundCollection = 0;

    std::string missing;
    for (int i = 0; i < kSectionCount; ++i) {
        SSection& section = m_sections[static_cast<size_t>(i)];
        section = SSection {};
        section.widget = GetChildByTag(kWallpapersTag + i, true);
        section.tab = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kFirstTabTag + i, true));
        // The music section alone has no pages; its rows are all shown together.
        section.paged = kWallpapersTag + i != kMusicTag;
        if (!section.widget) missing += " " + std::to_string(kWallpapersTag + i);
        if (!section.tab) missing += " " + std::to_string(kFirstTabTag + i);
        if (section.paged && section.widget) {
            // The page count is the number of the container's children, so the layout must tag the
            // pages 1 to that count. Without a container the section has 0 pages.
            ui::CBaseWidget* container = section.widget->GetChildByTag(kPageContainerTag, false);
            section.count = container ? static_cast<int>(container->GetChildren().size()) : 0;
        }
    }
    m_prev = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kPrevTag, true));
    m_next = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kNextTag, true));
    m_counter = TextChild(this, kCounterTag, true);
    m_title = TextChild(this, kTitleTag, true);
    if (!m_counter) missing += " 400";
    if (!m_title) missing += " 401";

    // These four tabs just open their section. The sticker and collection tabs are bound apart,
    // because they also answer clicks while locked.
    const struct {
        int tab;
        int section;
    } plainTabs[] = {{101, kWallpapersTag}, {102, kMusicTag}, {104, kConceptsTag}, {105, kBiographiesTag}};
    for (const auto& t : plainTabs) {
        // A missing tab was already noted in the loop above; binding it would list its tag twice.
        if (!Section(t.section)->tab) continue;
        // Copied for the callback, which runs long after the local table is gone.
        const int section = t.section;
        BindButton(this, t.tab, [this, section](ui::CBaseWidget*, int event) {
            if (event == ui::ButtonEvent_Clicked) ShowSection(section);
        }, missing);
    }
    if (Section(kStickersTag)->tab)
        BindButton(this, kStickersTabTag, [this](ui::CBaseWidget* b, int e) { OnStickersTab(b, e); }, missing);
    if (Section(kCollectionTag)->tab)
        BindButton(this, kCollectionTabTag, [this](ui::CBaseWidget* b, int e) { OnCollectionTab(b, e); }, missing);
    BindButton(this, kCloseTag, [this](ui::CBaseWidget*, int event) {
        if (event == ui::ButtonEvent_Clicked) Hide();
    }, missing);
    BindButton(this, kGuideTag, [this](ui::CBaseWidget* b, int e) { OnStrategyGuideClicked(b, e); }, missing);
    BindButton(this, kPrevTag, [this](ui::CBaseWidget* b, int e) { OnPrevPage(b, e); }, missing);
    BindButton(this, kNextTag, [this](ui::CBaseWidget* b, int e) { OnNextPage(b, e); }, missing);

    if (ui::CBaseWidget* wallpapers = GetSection(kWallpapersTag)) {
        BindButton(wallpapers, kFirstWallpaperTag, [this](ui::CBaseWidget* b, int e) { OnWallpaperClicked(b, e, 0); },
                   missing);
        BindButton(wallpapers, kSecondWallpaperTag, [this](ui::CBaseWidget* b, int e) { OnWallpaperClicked(b, e, 1); },
                   missing);
    }
    if (ui::CBaseWidget* music = GetSection(kMusicTag)) {
        for (ui::CBaseWidget* row : music->GetChildren()) {
            // A row and the button inside it share one tag: the test picks the rows among the
            // section's children, and the search within the row finds the button.
            if (row->GetTag() != kTrackTag) continue;
            auto* track = dynamic_cast<ui::CButtonWidget*>(row->GetChildByTag(kTrackTag, true));
            if (!track) {
                QVX::GetLog().WriteError(std::string("Extras: a track row of '") + kLayout + "' has no track button 1");
                continue;
            }
            track->SetCallback([this](ui::CBaseWidget* b, ui::CButtonWidget_EventType e) { OnTrackClicked(b, e); });
        }
        BindButton(music, kSaveTag, [this](ui::CBaseWidget* b, int e) { OnSaveTracksClicked(b, e); }, missing);
    }
    if (ui::CBaseWidget* concepts = GetSection(kConceptsTag))
        BindButton(concepts, kSaveTag, [this](ui::CBaseWidget* b, int e) { OnSaveConceptClicked(b, e); }, missing);
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Extras: '") + kLayout + "' lacks the tags" + missing +
                                 "; the window goes without them");
    // Opens the first section now, so that the window has a current section and tab before it is
    // first shown.
    ShowSection(kWallpapersTag);
}

// Leaves the old section, sets up the page controls and opens the new one. Step also calls it for
// the section already open, which is hidden and shown again so that counter, arrows and title
// follow the new page. An unknown or missing section changes nothing.
void CExtraWindow::ShowSection(int sectionTag) {
    SSection* section = Section(sectionTag);
    if (!section || !section->widget) {
        QVX::GetLog().WriteError("Extras: there is no section " + std::to_string(sectionTag) + " to show");
        return;
    }
    if (m_currentSection) {
        m_currentSection->SetVisible(false);
        m_currentSection->SetCatchTouch(false);
    }
    if (m_currentTab) {
        // A tab whose kind has nothing found stays locked when its section is left.
        const bool locked = (m_currentTab == m_sections[kStickerSection].tab && m_foundStickers == 0) ||
                            (m_currentTab == m_sections[kCollectionSection].tab && m_foundCollection == 0);
        m_currentTab->SetDisabled(locked);
    }
    // Shown first whatever the section, since the music section hides them and a paged one must
    // get them back.
    for (ui::CBaseWidget* w : {static_cast<ui::CBaseWidget*>(m_prev), static_cast<ui::CBaseWidget*>(m_next),
                               static_cast<ui::CBaseWidget*>(m_counter)})
        if (w) w->SetVisible(true);

    if (section->paged) {
        if (m_counter)
            m_counter->SetText(QVX::Utf8ToUtf16(std::to_string(section->page) + "/" + std::to_string(section->count)));
        // On page 1 of 3 only the back arrow is disabled, on page 3 only the forward one, and with
        // a single page both are.
        if (m_prev) m_prev->SetDisabled(section->page <= 1);
        if (m_next) m_next->SetDisabled(section->page >= section->count);
    } else {
        // Silences the game's own music and sounds and brings kLuxGroup to the player's music
        // volume, so that a track is not played over them.
        SetGroupVolume(ProfileVolume(true), kLuxGroup);
        SetGroupVolume(0.0f, "music");
        SetGroupVolume(0.0f, "sounds");
        for (ui::CBaseWidget* w : {static_cast<ui::CBaseWidget*>(m_prev), static_cast<ui::CBaseWidget*>(m_next)})
            if (w) {
                w->SetDisabled(true);
                w->SetVisible(false);
            }
        if (m_counter) m_counter->SetVisible(false);
    }
    // Each biography page has its own title: page 3 shows the string "lux_bio_name_3".
    if (sectionTag == kBiographiesTag && m_title)
        m_title->SetText(LocalText("lux_bio_name_" + std::to_string(section->page)));

    m_currentSection = section->widget;
    m_currentSection->SetVisible(true);
    m_currentSection->SetCatchTouch(true);
    m_currentTab = section->tab;
    // The open section's tab is disabled, so it cannot be clicked again; the next ShowSection
    // frees it unless its kind is locked.
    if (m_currentTab) m_currentTab->SetDisabled(true);
    // Other sections take their title from the tab's own label. With no tab or no label the
    // previous title stays.
    if (sectionTag != kBiographiesTag && m_title) {
        if (ui::CTextWidget* label = TextChild(m_currentTab, kTabLabelTag, false)) m_title->SetText(label->GetText());
    }
}

// A disabled tab still reports clicks, as another event. The tab of the open section is disabled
// too, so the count decides whether the click deserves the explanation that nothing was found yet.
void CExtraWindow::OnStickersTab(ui::CBaseWidget*, int event) {
    if (event == ui::ButtonEvent_Clicked)
        ShowSection(kStickersTag);
    else if (event == ui::ButtonEvent_ClickedDisabled && m_foundStickers == 0)
        ShowBlocked("dialog_blocked_stickers_title", "dialog_blocked_stickers_description");
}

void CExtraWindow::OnCollectionTab(ui::CBaseWidget*, int event) {
    if (event == ui::ButtonEvent_Clicked)
        ShowSection(kCollectionTag);
    else if (event == ui::ButtonEvent_ClickedDisabled && m_foundCollection == 0)
        ShowBlocked("dialog_blocked_collection_title", "dialog_blocked_collection_description");
}

// One button and no callbacks: the dialog only informs, and closing it changes nothing here.
void CExtraWindow::ShowBlocked(const char* titleId, const char* textId) {
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    dialog->SetButtons(0, {}, {});
    dialog->SetTexts(titleId, textId);
    dialog->ShowIn(this);
}

void CExtraWindow::OnPrevPage(ui::CBaseWidget* button, int event) {
    if (event == ui::ButtonEvent_Clicked) Step(-1, button);
}

void CExtraWindow::OnNextPage(ui::CBaseWidget* button, int event) {
    if (event == ui::ButtonEvent_Clicked) Step(1, button);
}

// Moves the open section by one page, -1 back or 1 forward. The old page is hidden before the
// number changes, because PageOf looks pages up by that number.
void CExtraWindow::Step(int delta, ui::CBaseWidget* button) {
    SSection* section = CurrentSection();
    if (!section || !section->paged) return;
    const int target = section->page + delta;
    // A step off either end is ignored: from page 1, a step of -1 would give 0, which is no page.
    if (target < 1 || target > section->count) return;
    if (ui::CBaseWidget* page = PageOf(*section, section->page)) page->SetVisible(false);
    section->page = target;
    if (ui::CBaseWidget* page = PageOf(*section, section->page)) page->SetVisible(true);
    const bool atEnd = delta < 0 ? section->page == 1 : section->page == section->count;
    if (button) button->SetDisabled(atEnd);
    // After a step there is always a page to go back to, so the opposite arrow must work again.
    if (ui::CBaseWidget* other = delta < 0 ? m_next : m_prev) other->SetDisabled(false);
    // Lets ShowSection renew the counter and, for biographies, the title, which both depend on the
    // page.
    ShowSection(section->widget->GetTag());
}

// A stored 70 gives 0.7. Without a profile the answer is 0, so the groups set from it are silent.
float CExtraWindow::ProfileVolume(bool music) {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    QVX::CBasePlayer* profile = players ? players->GetCurrentPlayer() : nullptr;
    if (!profile) return 0.0f;
    return (music ? profile->GetMusicVolume() : profile->GetSoundVolume()) / kPercent;
}

void CExtraWindow::SetGroupVolume(float volume, const char* group) {
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds)
        sounds->SetGroupVolume(volume, group);
    else
        QVX::SEngineServices::ReportMissing("sound service", std::string("volume of '") + group + "' not set");
}

// LightItems has to run before the tabs are locked, since it counts the finds that LockTab's
// arguments test.
void CExtraWindow::OnShow() {
    SetGroupVolume(ProfileVolume(true), kLuxGroup);
    SetGroupVolume(0.0f, "music");
    SetGroupVolume(0.0f, "sounds");
    LightItems();
    LockTab(kStickersTabTag, m_foundStickers == 0);
    LockTab(kCollectionTabTag, m_foundCollection == 0);
}

// Tints the items by what the current profile has found and renews both counts and their texts.
// The counts start from 0 each time, because the window is kept between showings and the profile
// may have changed.
void CExtraWindow::LightItems() {
    const int stickerTotal = ConfigInt("lux_stickers_count", 0);
    const int collectionTotal = ConfigInt("lux_collection_count", 0);
    CRunnerPlayer* runner = Runner();
    m_foundStickers = 0;
    m_foundCollection = 0;

    const SSection& stickers = m_sections[kStickerSection];
    for (int p = 1; p <= stickers.count; ++p)
        if (ui::CBaseWidget* page = PageOf(stickers, p))
            for (ui::CBaseWidget* item : page->GetChildren()) {
                // The item's widget name is the key asked of the profile, so names in the layout
                // must match those the profile stores.
                const bool found = runner && runner->IsStickerFound(item->GetName());
                item->SetColor(found ? kLit : kUnlit, true);
                m_foundStickers += found;
            }

    // The collection fills up from its first item, whichever items were found.
    const SSection& collection = m_sections[kCollectionSection];
    // How many items to light is known only after the whole walk, so they are gathered in page
    // order first. If the second and fifth of eight were found, the count is 2 and the first two
    // light up.
    std::vector<ui::CBaseWidget*> items;
    for (int p = 1; p <= collection.count; ++p)
        if (ui::CBaseWidget* page = PageOf(collection, p))
            for (ui::CBaseWidget* item : page->GetChildren()) {
                items.push_back(item);
                m_foundCollection += runner && runner->IsCollectionItemFound(item->GetName());
            }
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->SetColor(static_cast<int>(i) < m_foundCollection ? kLit : kUnlit, true);

    const std::u16string countText = LocalText("lux_stickers_title");
    if (ui::CTextWidget* text = TextChild(stickers.widget, kCountTextTag, true))
        text->SetText(CRunnerPlayer::FillCountAndNeed(countText, m_foundStickers, stickerTotal));
    if (ui::CTextWidget* text = TextChild(collection.widget, kCountTextTag, true))
        text->SetText(CRunnerPlayer::FillCountAndNeed(countText, m_foundCollection, collectionTotal));
}

void CExtraWindow::LockTab(int tabTag, bool locked) {
    auto* tab = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(tabTag, true));
    if (!tab) return;
    // The open section's tab keeps its disabled look.
    tab->SetDisabled(locked || tab == m_currentTab);
    // The mark follows the lock alone: a tab disabled just because its section is open shows none.
    if (ui::CBaseWidget* lock = tab->GetChildByTag(kLockMarkTag, false)) lock->SetVisible(locked);
}

// The button's widget name is also the sound's name, so the button pointer is enough to stop the
// track and give the button its play look again. Does nothing when no track plays.
void CExtraWindow::StopTrack() {
    if (!m_playingTrack) return;
    m_playingTrack->SetTextures(kPlayFaces);
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds)
        sounds->Stop(m_playingTrack->GetName());
    else
        QVX::SEngineServices::ReportMissing("sound service", "'" + m_playingTrack->GetName() + "' not stopped");
    m_playingTrack = nullptr;
}

// Undoes the volume changes of OnShow, with music and sounds each back at the profile's own level,
// and stops a track that would otherwise play on behind other screens. The window leaves its
// parent last.
void CExtraWindow::OnHidden() {
    SetGroupVolume(0.0f, kLuxGroup);
    SetGroupVolume(ProfileVolume(true), "music");
    SetGroupVolume(ProfileVolume(false), "sounds");
    StopTrack();
    if (ui::CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
}

void CExtraWindow::OnTrackClicked(ui::CBaseWidget* button, int event) {
    if (event != ui::ButtonEvent_Clicked) return;
    auto* clicked = dynamic_cast<ui::CButtonWidget*>(button);
    if (!clicked) return;
    // Must be read before StopTrack, which clears the pointer. A click on the playing track only
    // stops it; a click on another stops the first and starts the new one, so one track at most is
    // marked as playing.
    const bool wasPlaying = m_playingTrack == clicked;
    StopTrack();
    if (wasPlaying) return;
    QVX::SEngineServices::PlaySound(clicked->GetName());
    clicked->SetTextures(kStopFaces);
    m_playingTrack = clicked;
}

// What the success message names: the configured folder if there is one, else the name the file
// was saved under, which may carry a number.
std::u16string CExtraWindow::SavedWhere(const std::string& savedAs) const {
    return m_saveFolder.empty() ? QVX::Utf8ToUtf16(savedAs) : m_saveFolder;
}

// Copies one resource file into the player's save folder under a free name. On success savedAs
// holds that name and destination the full path; the caller must not use either after a false
// result. The name is checked first, before any folder is made.
bool CExtraWindow::CopyOut(const std::string& resourceFolder, const std::string& file, std::string& savedAs,
                           std::string& destination) {
    if (!IsPlainFileName(file)) {
        QVX::GetLog().WriteError("Extras: the file name '" + file +
                                 "' is refused: a name from the layout may not hold \"/\", \"\\\" or \"..\"");
        return false;
    }
    QVX::IFileSystem* files = QVX::SEngineServices::Get().files;
    if (!files) {
        QVX::SEngineServices::ReportMissing("file service", "'" + file + "' not copied");
        return false;
    }
    // With a save folder "Extras" and "a.jpg" already in it, the copy goes to "Extras/a (1).jpg"
    // below the documents folder. The slashes at the end are needed, as names are appended
    // directly.
    std::string folder = QVX::Utf16ToUtf8(QVX::GetDocumentsFolder()) + "/";
    if (!m_saveFolder.empty()) {
        folder += QVX::Utf16ToUtf8(m_saveFolder) + "/";
        // Made on the first copy; there already on the next.
        files->CreateDirectory(QVX::Utf8ToUtf16(folder));
    }
    if (!FreeFileName(folder, file, savedAs)) {
        QVX::GetLog().WriteError("Extras: no free name is left for '" + file + "' in '" + folder + "'");
        return false;
    }
    QVX::GetLog().Write(savedAs);
    destination = folder + savedAs;
    // The source keeps the original name; only the copy gets the numbered one.
    return files->CopyFile(resourceFolder + file, destination);
}

// Both texts are localised here, because the fitted setter takes finished text and not ids; fill
// goes where the message has "%s".
void CExtraWindow::ShowMessage(const std::string& titleId, const std::string& textId, const std::u16string& fill) {
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    dialog->SetButtons(0, {}, {});
    dialog->SetTextsFitted(LocalText(titleId), FillFirst(LocalText(textId), fill));
    dialog->ShowIn(this);
}

void CExtraWindow::OnWallpaperClicked(ui::CBaseWidget*, int event, int index) {
    if (event != ui::ButtonEvent_Clicked) return;
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The work waits for a yes, and a no does nothing. Only the button's index is kept, so the
    // page is looked up when the answer comes.
    dialog->SetButtons(1, [this, index] { SetWallpaper(index); }, {});
    dialog->SetTexts("dialog_lux_wallpaper_title", "dialog_lux_wallpaper_text");
    dialog->ShowIn(this);
}

void CExtraWindow::SetWallpaper(int index) {
    const SSection& wallpapers = m_sections[0];
    ui::CBaseWidget* page = PageOf(wallpapers, wallpapers.page);
    // The page's widget name lists its files: with "small.jpg|wide.jpg", index 0 copies the first
    // and index 1 the second.
    const std::vector<std::string> names = SplitNames(page ? page->GetName() : std::string());
    // A page that names one file has nothing for the second button; the index is tested before the
    // name is used.
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        QVX::GetLog().WriteError("Extras: wallpaper page " + std::to_string(wallpapers.page) + " names " +
                                 std::to_string(names.size()) + " files, none for button " + std::to_string(index) +
                                 "; nothing is copied");
        return;
    }
    std::string savedAs, destination;
    if (!CopyOut(kWallpaperFolder, names[static_cast<size_t>(index)], savedAs, destination)) {
        QVX::GetLog().WriteError("Can't copy wallpaper!");
        return;
    }
    // The system is given the copy in the documents folder, not the game's resource. If it
    // refuses, the copy stays there and no message is shown.
    if (!QVX::platform::SetDesktopWallpaper(destination)) {
        QVX::GetLog().WriteError("Can't set wallpaper!");
        return;
    }
    QVX::GetLog().WriteSuccess("Wallpaper changed!");
    ShowMessage("lux_dialog_ca_wallpaper_set_title", "lux_dialog_ca_wallpaper_set_description", SavedWhere(savedAs));
}

void CExtraWindow::OnSaveConceptClicked(ui::CBaseWidget*, int event) {
    if (event != ui::ButtonEvent_Clicked) return;
    const SSection& concepts = m_sections[kConceptsTag - kWallpapersTag];
    // A concept page is named after its single file, so unlike the wallpapers its name is not
    // split.
    ui::CBaseWidget* page = PageOf(concepts, concepts.page);
    std::string savedAs, destination;
    if (!page || !CopyOut(kConceptFolder, page->GetName(), savedAs, destination)) {
        QVX::GetLog().WriteError("Can't copy concept!");
        return;
    }
    QVX::GetLog().WriteSuccess("Concept copied!");
    ShowMessage("lux_dialog_ca_save_title", "lux_dialog_ca_save_description", SavedWhere(savedAs));
}

// Copies every file listed in the music section's widget name, not just the track that plays, and
// shows one message for all of them.
void CExtraWindow::OnSaveTracksClicked(ui::CBaseWidget*, int event) {
    if (event != ui::ButtonEvent_Clicked) return;
    ui::CBaseWidget* music = GetSection(kMusicTag);
    const std::vector<std::string> names = SplitNames(music ? music->GetName() : std::string());
    if (names.empty()) {
        QVX::GetLog().WriteError(std::string("Extras: the music section of '") + kLayout + "' names no tracks to copy");
        return;
    }
    bool all = true;
    // A failed copy does not stop the rest: the others are still saved, and only the closing
    // message is left out.
    for (const std::string& name : names) {
        std::string savedAs, destination;
        if (CopyOut(kTrackFolder, name, savedAs, destination)) {
            QVX::GetLog().WriteSuccess("Concept copied!");
        } else {
            QVX::GetLog().WriteError("Can't copy concept!");
            all = false;
        }
    }
    // Saying the tracks were saved after one failed would send the player looking for it.
    if (!all) return;
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    dialog->SetButtons(0, {}, {});
    std::u16string text = LocalText("lux_dialog_ca_sounds_description");
    if (!m_saveFolder.empty()) text = FillFirst(text, m_saveFolder);
    dialog->SetTextsFitted(LocalText("lux_dialog_ca_sounds_title"), text);
    dialog->ShowIn(this);
}

void CExtraWindow::OnStrategyGuideClicked(ui::CBaseWidget*, int event) {
    if (event != ui::ButtonEvent_Clicked) return;
    // An opener set by SetGuideOpener comes first, then the front end's slot; with neither, the
    // click is only logged.
    if (s_guideOpener) {
        s_guideOpener(this);
        return;
    }
    SFrontEndWindows& front = SFrontEndWindows::Get();
    if (!front.openGuide) {
        QVX::GetLog().WriteError("Extras: the strategy guide is not available here");
        return;
    }
    front.openGuide(this, 1, false);
}
