#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

class CField;
class CSceneDuskmoor;
class IFieldObject;
class IFieldPerson;
class ILevelScripts;

namespace QVX {
class CResourceManager;
class IResource;
}
namespace QVX::stratum::ui {
class CBaseWidget;
}

// One level load into a field, step by step; CField::LoadLevel is its entry. Every fault of the
// level's files is reported (console and log) with the file and the element's index, and the
// load goes on without what was at fault.
class CLevelLoader {
public:
    CLevelLoader(CField& field, int32_t levelId, bool lux);
    void Load();

    // Workers 1 to `count` take job 1, stopping at the last worker of the list (reported).
    static void SetStableWorkers(const std::vector<IFieldPerson*>& workers, int count);
    // "xml/levels/<id>" or "xml/levels_lux/<id>".
    static std::string LevelFolder(int32_t levelId, bool lux);

private:
    using Widget = QVX::stratum::ui::CBaseWidget;

    // An object of the level with the index of its element in the file.
    struct SLoadedObject {
        IFieldObject* object;
        Widget* widget;
        size_t element;
    };

    void ResetLevelState();
    void LoadScene();
    void OpenPath();
    void LoadPoints();
    void LoadLinks();
    void LoadObjects();
    void DropLuxCollectibles();
    void PlaceObjectsOnLinks();
    void AddObjectsToLayer();
    void ReleasePath();
    void PlaceWorkers();
    void PlaceStableWorkers();
    void PlaceHero();
    void AddPointBeyondFinish();

    void RunLevelScript(const std::string& text);
    void RunPointScript(int index, const std::string& text);
    void RunObjectScript(IFieldObject* object, const std::string& text);
    ILevelScripts* Scripts();
    // "<folder>/path.xml: <message>" as an error line.
    void ReportPath(const std::string& message) const;
    double Now() const;
    static void PrintTiming(const char* what, double since, double now);

    CField& m_field;
    const int32_t m_levelId;
    const bool m_lux;
    const std::string m_folder;
    const std::string m_pathFile;
    CSceneDuskmoor* m_scene = nullptr;
    int m_version = 1;

    Widget* m_layer = nullptr;
    QVX::CResourceManager* m_cache = nullptr;
    QVX::IResource* m_pathResource = nullptr;
    pugi::xml_node m_pointsNode;
    pugi::xml_node m_objectsNode;
    std::string m_beforeInit;
    std::string m_afterInit;

    std::vector<pugi::xml_node> m_pointElements;
    // Points whose "id" was not their place in the file: isolated, links to them left out.
    std::vector<bool> m_leftOut;
    std::vector<SLoadedObject> m_objects;
    bool m_noScriptsReported = false;
};
