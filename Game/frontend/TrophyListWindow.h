#pragma once
#include <string>
#include <vector>

#include "helpers/WindowWidget.h"
#include "ui/ButtonWidget.h"

namespace QVX::stratum::ui {
class CListViewWidget;
class CSliderWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

class CTrophyListElement;

// Every trophy of the game in a scrolling list, two to a row, each open or closed by the current
// profile's records of its current mode, with a counter of the earned ones. The rows are built
// once, from the trophy file; each opening only refreshes their looks and the counter.
class CTrophyListWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayout = "xml/screens/title/window_trophy_list.xml";
    static constexpr const char* kTrophiesFile = "xml/config/trophies.xml";
    static constexpr const char* kImageFolder = "images/hud/trophies/";
    static constexpr int kCloseTag = 100;
    static constexpr int kSliderTag = 101;
    static constexpr int kCounterTag = 400;
    static constexpr int kListTag = 1000;
    // Held with "cheats" on while the window opens, every trophy shows earned.
    static constexpr int kShowAllKey = 84;
    // With this edition the list is dragged and the slider hidden.
    static constexpr const char* kMobileEdition = "mobile";

    // A trophy as the list reads it from the file.
    struct STrophyRecord {
        std::string id;
        int need = 0;
        bool lux = false;
    };

    // The one window of the run, created and initialised on first use; it is kept by this
    // pointer, not by the widget registry.
    static CTrophyListWindow* GetInstance();
    // Deletes the run's window and its rows (tests: they hold pictures of their cache).
    static void ReleaseShared();

    void Init() override;

    // The "trophy" children of the file's root in document order; a missing or broken file
    // gives none, with a report.
    static std::vector<STrophyRecord> ReadTrophyFile();

    const std::vector<CTrophyListElement*>& GetRows() const { return m_rows; }
    const std::string& GetEdition() const { return m_edition; }
    QVX::stratum::ui::CListViewWidget* GetList() const { return m_list; }
    QVX::stratum::ui::CSliderWidget* GetSlider() const { return m_slider; }
    QVX::stratum::ui::CTextWidget* GetCounter() const { return m_counter; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CTrophyListWindow() = default;
    ~CTrophyListWindow() override;

    // Refreshes the rows and the counter for the current profile's mode.
    void OnShow() override;
    void OnHidden() override;

private:
    void BuildList();
    void OnCloseClicked(QVX::stratum::ui::CBaseWidget* sender, QVX::stratum::ui::CButtonWidget_EventType kind);
    static bool IsShowAll();

    static CTrophyListWindow* s_instance;

    std::string m_edition;
    QVX::stratum::ui::CListViewWidget* m_list = nullptr;
    QVX::stratum::ui::CSliderWidget* m_slider = nullptr;
    QVX::stratum::ui::CTextWidget* m_counter = nullptr;
    std::vector<CTrophyListElement*> m_rows;
};
