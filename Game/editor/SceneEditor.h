#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/EventDispatcher.h"
#include "editor/EditorRecords.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CButtonWidget;
class CImageWidget;
}  // namespace QVX::stratum::ui

class CBasePathObject;
class CEditorResourceSelectorWindow;

// The developer's editor of one level's road file: the road points with their links and
// scripts, the objects on the road and the level's setting scripts, written back on F3.
class CSceneEditor : public QVX::stratum::ui::CBaseWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    using SceneSwitch = std::function<void(Widget* next)>;

    static constexpr const char* kLayoutPath = "xml/screens/editor/editor.xml";
    static constexpr const char* kSelectedImage = "images/editor/selected.png";
    static constexpr const char* kTemplateFolder = "xml/templates/objects/";
    static constexpr const char* kScriptedType = "resource_scripted";
    static constexpr int kPointsButtonTag = 200;
    static constexpr int kResourcesButtonTag = 201;
    static constexpr int kBuildingsButtonTag = 202;
    static constexpr int kLayerLabelTag = 400;
    // The road's frame: objects, the layer label and the overlay stand in it.
    static constexpr int kFieldTag = 300;
    static constexpr int kMarkerTag = 101;
    static constexpr float kPickRadius = 10.0f;
    static constexpr float kEdgeStep = 0.05f;
    static constexpr float kPreviewScale = 0.75f;
    static constexpr int32_t kPreviewLayer = -10000;

    enum EMode { Mode_Points = 0, Mode_Objects = 1, Mode_DragButton = 2 };
    enum class ESaveResult { Written, NotWritten, Kept };

    // Virtual-key codes.
    static constexpr int kKeyShift = 16;
    static constexpr int kKeyCtrl = 17;
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeySpace = 32;
    static constexpr int kKeyPageUp = 33;
    static constexpr int kKeyPageDown = 34;
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDown = 40;
    static constexpr int kKeyInsert = 45;
    static constexpr int kKeyDelete = 46;
    static constexpr int kKeyA = 65;
    static constexpr int kKeyC = 67;
    static constexpr int kKeyD = 68;
    static constexpr int kKeyF = 70;
    static constexpr int kKeyS = 83;
    static constexpr int kKeyW = 87;
    static constexpr int kKeyX = 88;
    static constexpr int kKeyZ = 90;
    static constexpr int kKeyF1 = 112;
    static constexpr int kKeyF2 = 113;
    static constexpr int kKeyF3 = 114;
    static constexpr int kKeyF5 = 116;
    static constexpr int kKeyF6 = 117;

    // Made, initialised and in the widget registry; it becomes the live editor.
    static CSceneEditor* Create();
    // The live editor, or null.
    static CSceneEditor* GetCurrent() { return s_current; }
    // Lets the in-game scene's F3 open the editor on its level.
    static void Install();
    // How F3 hands over to the other scene; null restores the scenes manager.
    static void SetSceneSwitch(SceneSwitch change);
    // Opens an editor on the level in place of the current scene, as the in-game F3 does.
    static CSceneEditor* OpenOnLevel(int32_t levelId, bool lux);

    void Init() override;
    // The configuration tables again, then the same level again.
    void Reload() override;
    void OnRenderChange(QVX::RenderChangeType type) override;
    // The road graph and the selection's marks.
    ReturnCodes DrawAfterChildren(QVX::CRenderState& state) override;

    virtual int32_t GetLevelId() const { return m_levelId; }
    virtual void SetLevelId(int32_t levelId) { m_levelId = levelId; }
    bool IsLux() const { return m_lux; }

    // Replaces the content with the level's road file.
    void LoadLevel(int32_t levelId, bool lux);
    // Writes the content over the file it was read from. Kept: the file could not be read, so
    // it is left as it was; NotWritten: reported, nothing changed on disk.
    ESaveResult SaveLevel();
    // The text SaveLevel writes, with its reports.
    std::string SaveToText();
    // Frees every point and object and forgets every reference to them.
    void Clear();
    ReturnCodes OnInput(QVX::stratum::ui::CBaseWidget_EventType kind,
                        const QVX::stratum::ui::CBaseWidget_EventData& data);
    // An object from an object name ("type" or "type|template|..."), hanging at the pointer as the
    // hovered, selected and dragged object. Null, reported, for a type nobody registered.
    SEditorObject* AddObject(const std::string& objectName, CBasePathObject* source);
    // Every "%RAND_1%" .. "%RAND_5%" by the number of the same place.
    static std::string ReplaceRandomTags(const std::string& text, const std::array<int, 5>& values);

    // "xml/levels/<id>/path.xml" or the lux one.
    std::string GetPathFile() const;
    int GetMode() const { return m_mode; }
    void SetMode(int mode);
    const std::vector<std::unique_ptr<SEditorPoint>>& GetPoints() const { return m_points; }
    const std::vector<std::unique_ptr<SEditorObject>>& GetObjects() const { return m_objects; }
    std::string& BeforeInit() { return m_beforeInit; }
    std::string& AfterInit() { return m_afterInit; }
    std::string& Finish() { return m_finish; }
    SEditorPoint* GetHoveredPoint() const { return m_hoveredPoint; }
    SEditorPoint* GetSelectedPoint() const { return m_selectedPoint; }
    SEditorPoint* GetDraggedPoint() const { return m_draggedPoint; }
    void SetSelectedPoint(SEditorPoint* point) { m_selectedPoint = point; }
    SEditorObject* GetHoveredObject() const { return m_hoveredObject; }
    SEditorObject* GetSelectedObject() const { return m_selectedObject; }
    SEditorObject* GetDraggedObject() const { return m_draggedObject; }
    // Selects the record (its marker shown), as a click does.
    void SelectObject(SEditorObject* record);
    CEditorResourceSelectorWindow* GetResourceSelector() const { return m_resourceSelector; }
    CEditorResourceSelectorWindow* GetBuildingsSelector() const { return m_buildingsSelector; }
    // Whether the last load could not parse the file.
    bool IsUnreadable() const { return m_unreadable; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CSceneEditor();
    ~CSceneEditor() override;

private:
    using Vector = QVX::Vector;

    ReturnCodes OnPointerMove(const Vector& pointer);
    ReturnCodes OnPointerDown(const Vector& pointer, int button);
    ReturnCodes OnPointerUp(const Vector& pointer, int button);
    ReturnCodes OnKeyReleased(int key);
    void MoveSelection(float dx, float dy);
    void DeleteSelectedObject();
    void DeleteSelectedPoint();
    void ChangeVariant(bool next);
    void EditScripts();
    void RerunScripted();
    void LeaveToGame();
    void OpenSelector(CEditorResourceSelectorWindow* selector);
    // A scripted object's looks from its init: made (a copy or a template), run again (F6: it
    // also takes the pointer), or loaded (besides, a placeholder look when it has none).
    enum class EScriptedRun { Made, Rerun, Loaded };
    void RunScriptedInit(CBasePathObject* object, EScriptedRun run);
    void ForgetObjectReferences();
    void ForgetPointReferences();
    SEditorPoint* PointNear(const Vector& pointer) const;
    static bool IsNear(float x, float y, const Vector& pointer, float radius);
    static bool IsKeyHeld(int key);
    static Vector Pointer();
    void SetMarkerVisible(SEditorObject* record, bool visible);
    void DrawOverlay(QVX::CRender& render, QVX::CRenderState& state);
    void BuildDocument(pugi::xml_document& document);
    void DestroyObjectWidget(CBasePathObject* object);

    static CSceneEditor* s_current;

    QVX::stratum::ui::CButtonWidget* m_pointsButton = nullptr;
    QVX::stratum::ui::CButtonWidget* m_resourcesButton = nullptr;
    QVX::stratum::ui::CButtonWidget* m_buildingsButton = nullptr;
    int32_t m_levelId = 0;
    bool m_lux = false;
    std::vector<std::unique_ptr<SEditorPoint>> m_points;
    std::vector<std::unique_ptr<SEditorObject>> m_objects;
    std::string m_beforeInit;
    std::string m_afterInit;
    std::string m_finish;
    float m_pickRadius = kPickRadius;
    SEditorPoint* m_hoveredPoint = nullptr;
    SEditorPoint* m_selectedPoint = nullptr;
    SEditorPoint* m_draggedPoint = nullptr;
    Vector m_dragStart;
    SEditorObject* m_hoveredObject = nullptr;
    SEditorObject* m_selectedObject = nullptr;
    SEditorObject* m_draggedObject = nullptr;
    int m_mode = Mode_Objects;
    CEditorResourceSelectorWindow* m_resourceSelector = nullptr;
    CEditorResourceSelectorWindow* m_buildingsSelector = nullptr;
    Widget* m_buttonUnder = nullptr;
    Widget* m_draggedButton = nullptr;
    Vector m_buttonStart;
    Vector m_pointerStart;
    Widget* m_layerLabel = nullptr;
    Widget* m_field = nullptr;
    QVX::stratum::ui::CImageWidget* m_preview = nullptr;
    // The file did not parse: F3 leaves it as it is.
    bool m_unreadable = false;
    // "id N (type T)" of the file's points the editor leaves out, named again at save.
    std::vector<std::string> m_leftOutPoints;
};
