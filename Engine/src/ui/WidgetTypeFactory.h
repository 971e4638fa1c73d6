#pragma once
#include <functional>
#include <map>
#include <string>

namespace QVX::stratum::ui {

class CBaseWidget;

// Layouts name the widget classes they create by type; this maps each name to its creator.
// The engine's types are there from the start; the game adds its own once, at start-up.
class CWidgetTypeFactory {
public:
    // Returns a new widget, constructed, initialised and registered.
    using Creator = std::function<CBaseWidget*()>;

    static CWidgetTypeFactory& GetInstance();

    // A later registration under the same name replaces the creator.
    void Register(const std::string& name, Creator creator);
    bool IsRegistered(const std::string& name) const;
    // The new widget of the type (exact name), or null with a message when none is registered.
    CBaseWidget* CreateByName(const std::string& name) const;

    CWidgetTypeFactory(const CWidgetTypeFactory&) = delete;
    CWidgetTypeFactory& operator=(const CWidgetTypeFactory&) = delete;

private:
    CWidgetTypeFactory();

    std::map<std::string, Creator> m_creators;
};

}  // namespace QVX::stratum::ui
