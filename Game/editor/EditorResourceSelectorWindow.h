#pragma once
#include <functional>
#include <string>

#include "helpers/WindowWidget.h"

// One of the editor's two pop-up lists of objects to place: each entry carries an object name as
// its widget name; a click on one hands the object name on and hides the list at once.
class CEditorResourceSelectorWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using PickCallback = std::function<void(const std::string& objectName)>;

    static constexpr const char* kResourceLayout = "xml/screens/editor/resource_selector.xml";
    static constexpr const char* kBuildingsLayout = "xml/screens/editor/buildings_selector.xml";
    static constexpr int kEntriesTag = 300;
    static constexpr int kEntryTag = 100;

    static CEditorResourceSelectorWindow* Create();

    // Loads the resource list (true) or the buildings list (false) and binds its entries.
    void Setup(bool resources);
    // Told the picked entry's object name before the list hides; the editor makes the object.
    void SetPickCallback(PickCallback pick) { m_pick = std::move(pick); }

    // Show makes the list visible and Hide invisible as well as enabling or disabling it.
    void OnShow() override;
    void OnHide() override;
    // A developer's list: it appears and goes at once, with no shown or hidden notice.
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    // What a click on an entry does: the object name to the callback, then the list hides.
    void OnPick(const std::string& objectName);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CEditorResourceSelectorWindow() = default;
    ~CEditorResourceSelectorWindow() override = default;

    PickCallback m_pick;
};
