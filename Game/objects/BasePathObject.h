#pragma once
#include <memory>
#include <string>

#include "gameplay/FieldObject.h"
#include "ui/BaseWidget.h"

struct SGameAction;

// A thing standing on the road: where it stands, what it is, whether it still blocks, what it
// costs and the order it is waiting for.
class CBasePathObject : public QVX::stratum::ui::CBaseWidget, public IFieldObject {
public:
    static CBasePathObject* Create();

    // Makes the object's quest mark.
    void Init() override;

    SGamePoint* GetPoint() const override { return m_point; }
    void SetPoint(SGamePoint* point) override { m_point = point; }
    // The ends of the link an object without a road point stands on, and its place along it
    // from p1 (0) to p2 (1).
    SGamePoint* GetP1() const override { return m_p1; }
    SGamePoint* GetP2() const override { return m_p2; }
    void SetLink(SGamePoint* p1, SGamePoint* p2, float percent);
    float GetPercent() const override { return m_percent; }

    std::string GetResourceId() const override { return m_resourceId; }
    void SetResourceId(const std::string& id) { m_resourceId = id; }
    int GetObjectClass() const override { return m_objectClass; }
    std::string GetInitScript() const override { return m_initScript; }
    void SetInitScript(const std::string& script) { m_initScript = script; }

    std::string GetSkin() const { return m_skin; }
    void SetSkin(const std::string& skin) override { m_skin = skin; }
    int GetFieldLayer() const override { return m_fieldLayer; }
    void SetFieldLayer(int layer) { m_fieldLayer = layer; }
    void LoadFromNode(const pugi::xml_node& node) override;
    void UpdateRequirements() override;

    // Whether the object can still be worked; the base object cannot.
    bool IsAvailable() const override { return false; }
    // The base object needs nothing.
    bool PayRequirements(MissingList& missing, bool checkOnly) override;

    // The object's current order, shared with the order queue and the person who takes it.
    const std::shared_ptr<SGameAction>& GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(std::shared_ptr<SGameAction> action) { m_extraValue = std::move(action); }

    CQuestMark* GetQuestMark() const override { return m_questMark; }
    void SetQuestMark(CQuestMark* mark) { m_questMark = mark; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CBasePathObject() = default;
    ~CBasePathObject() override;

    // 1 for buildings.
    int m_objectClass = 0;

private:
    SGamePoint* m_point = nullptr;
    SGamePoint* m_p1 = nullptr;
    SGamePoint* m_p2 = nullptr;
    float m_percent = 0.0f;
    std::string m_skin = "night";
    int m_fieldLayer = 0;
    std::string m_resourceId;
    std::string m_initScript;
    std::shared_ptr<SGameAction> m_extraValue;
    CQuestMark* m_questMark = nullptr;
};
