#pragma once
#include <functional>
#include <string>

#include "helpers/WindowWidget.h"

namespace QVX::stratum::ui {
class CInputTextWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// The window that names a new profile or gives the current one a new name. The entry's layout
// bounds the name (length and allowed characters); an empty or taken name is explained in the
// shared dialog and never reaches the players manager. One for the run, detached when hidden.
class CAddPlayerWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using DoneCallback = std::function<void()>;

    static constexpr const char* kLayout = "xml/screens/title/window_add_player.xml";
    static constexpr int kOkTag = 100;
    static constexpr int kCancelTag = 101;
    static constexpr int kTitleTag = 400;
    static constexpr int kEntryTag = 401;

    static CAddPlayerWindow* Create();
    // The run's window, made on first use.
    static CAddPlayerWindow* GetShared();
    // Gives up the run's window; the next GetShared makes a new one.
    static void ReleaseShared();

    void Init() override;
    // Empties the entry and gives it the keys.
    void OnShow() override;
    void OnHidden() override;

    // A new profile: empty entry, the "add_player_title" title.
    void ShowAdd();
    // The current profile's name in the entry, caret at its end, the "edit_player_title" title.
    void ShowRename();
    // Runs after a profile was added or renamed, before the window hides; kept until replaced.
    void SetDoneCallback(DoneCallback callback) { m_done = std::move(callback); }

    bool IsRenameMode() const { return m_renameMode; }
    QVX::stratum::ui::CInputTextWidget* GetEntry() const { return m_entry; }
    QVX::stratum::ui::CTextWidget* GetTitle() const { return m_title; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CAddPlayerWindow() = default;
    ~CAddPlayerWindow() override;

private:
    void OnButtonClicked(QVX::stratum::ui::CBaseWidget* button, int kind);
    void ShowEmptyNameDialog();
    void ShowDuplicateNameDialog();
    void ShowNameDialog(const std::string& titleId, const std::string& textId);
    void SetTitle(const std::string& id);

    bool m_renameMode = false;
    DoneCallback m_done;
    QVX::stratum::ui::CInputTextWidget* m_entry = nullptr;
    QVX::stratum::ui::CTextWidget* m_title = nullptr;
};
