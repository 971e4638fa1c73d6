#pragma once
#include <functional>
#include <map>
#include <string>

class IBaseDecor;

// The four decoration types of the layouts. Made once, on first use, before any layout that
// holds decorations is loaded; it registers the same names with the layout type factory, which
// is how the layout loader makes them.
class CDecorFactory {
public:
    // Makes the decoration, initialised and registered.
    using Creator = std::function<IBaseDecor*()>;

    static CDecorFactory& GetInstance();

    // Null for a name that is not a decoration type.
    IBaseDecor* Create(const std::string& type) const;
    const std::map<std::string, Creator>& GetCreators() const { return m_creators; }

    CDecorFactory(const CDecorFactory&) = delete;
    CDecorFactory& operator=(const CDecorFactory&) = delete;

private:
    CDecorFactory();

    std::map<std::string, Creator> m_creators;
};
