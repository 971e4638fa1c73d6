#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QVX::stratum::ui {
class CBaseWidget;
}

// The field object types by the "type" name level files give them. The table knows every name
// of the game from the start; each object class registers its creator when it exists, so a
// known name without a creator, like an unknown one, makes no object.
class CPathObjectFactory {
public:
    using Creator = std::function<QVX::stratum::ui::CBaseWidget*()>;

    // Created and filled on first use; never destroyed.
    static CPathObjectFactory& GetInstance();

    // Sets the creator of a known name; false, with a message, for a name the table lacks.
    bool Register(const std::string& name, Creator creator);
    // A new object of the type (made by its creator, in the widget registry, without a parent);
    // null for a name without a creator. The table never grows.
    QVX::stratum::ui::CBaseWidget* CreateByName(const std::string& name) const;

    bool IsKnown(const std::string& name) const { return m_creators.count(name) != 0; }
    bool IsRegistered(const std::string& name) const;
    size_t GetNamesCount() const { return m_creators.size(); }
    // Every known name, registered or not, in name order.
    std::vector<std::string> GetNames() const;

private:
    CPathObjectFactory();

    std::map<std::string, Creator> m_creators;
};
