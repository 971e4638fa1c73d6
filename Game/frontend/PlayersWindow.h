#pragma once
#include <functional>
#include <string>

#include "helpers/WindowWidget.h"

namespace QVX::stratum::managers {
class CScenesManager;
}

// The list of profile slots: a row a profile, the current one opaque; a click on a row makes
// its profile current. Adds, renames (through the add-player window) and deletes (after the
// shared dialog's question). Without any profile it opens the add-player window at once and
// cannot be closed. Hiding applies the current profile's volumes and window mode.
class CPlayersWindow : public QVX::stratum::ui::CWindowWidget {
public:
    // Told the current profile's name at every rebuild; the title scene shows it.
    using NameShownHook = std::function<void(const std::u16string&)>;

    static constexpr const char* kLayout = "xml/screens/title/players.xml";
    static constexpr int kCloseTag = 100;
    static constexpr int kAddTag = 101;
    static constexpr int kRenameTag = 102;
    static constexpr int kDeleteTag = 103;
    // Row of slot i is 400 + i; its direct child 0 is the name.
    static constexpr int kFirstRowTag = 400;
    static constexpr int kNameTag = 0;
    static constexpr int kCurrentAlpha = 255;
    static constexpr int kOtherAlpha = 150;

    static CPlayersWindow* Create();
    // The one window of the run, made on first use; the preloader makes it early.
    static CPlayersWindow* GetShared();
    // Gives the shared window up (tests, shut-down).
    static void ReleaseShared();

    void Init() override;
    // Rebuilds the list.
    void OnShow() override;
    void OnHide() override;
    void OnHidden() override;

    // Rows, the add button, the cursor and the buttons that need a profile; with no profile
    // the add-player window opens.
    void RebuildList();
    void SetNameShownHook(NameShownHook hook) { m_nameShown = std::move(hook); }
    // Whose cursor follows the profile; the program's manager when none is set.
    void SetScenesManager(QVX::stratum::managers::CScenesManager* scenes) { m_scenes = scenes; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CPlayersWindow() = default;
    ~CPlayersWindow() override;

private:
    void OnAddClicked(int kind);
    void OnRenameClicked(int kind);
    void OnDeleteClicked(int kind);
    void OnDeleteConfirmed();
    QVX::stratum::ui::ReturnCodes OnRowEvent(QVX::stratum::ui::CBaseWidget* row,
                                             QVX::stratum::ui::CBaseWidget_EventType kind);
    // The add-player window in the scene showing this one, set to rebuild this list when done.
    void OpenAddPlayer(bool rename);
    // The scene the add-player window and the dialog go to: this window's parent.
    QVX::stratum::ui::CBaseWidget* Host() const;
    void ApplyCursor();
    void SetButtonEnabled(int tag, bool enabled);

    NameShownHook m_nameShown;
    QVX::stratum::managers::CScenesManager* m_scenes = nullptr;
};
