#pragma once
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GamePoint.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/PathObjectFactory.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/BaseWidget.h"

namespace level_test {

// The pile types of the sample levels, and the buildings the loader looks for by name.
inline const char* const kTestObjectTypes[] = {"resource_wood",    "resource_food",    "resource_stone",
                                               "resource_iron",    "resource_gold",    "lux_collection",
                                               "building_warrior", "building_master"};

// A field object that reads its element the way level objects do: "point", or "p1", "p2" and
// "percent" for one on a link, resolved against the current in-game scene's field; "x", "y",
// "field_layer", "init". Its resource id is "resource" when given, else its "type"; "building_"
// types are of object class 1. Nothing else of the element is read.
class TestFieldObject : public QVX::stratum::ui::CBaseWidget, public IFieldObject {
public:
    static TestFieldObject* Create() { return CreateWidget<TestFieldObject>(); }

    SGamePoint* GetPoint() const override { return m_point; }
    void SetPoint(SGamePoint* point) override { m_point = point; }
    SGamePoint* GetP1() const override { return m_p1; }
    SGamePoint* GetP2() const override { return m_p2; }
    float GetPercent() const override { return m_percent; }
    bool IsAvailable() const override { return true; }
    int GetObjectClass() const override { return m_resourceId.rfind("building_", 0) == 0 ? 1 : 0; }
    std::string GetResourceId() const override { return m_resourceId; }
    bool PayRequirements(MissingList&, bool) override { return true; }
    CQuestMark* GetQuestMark() const override { return nullptr; }
    void SetSkin(const std::string& skin) override { m_skin = skin; }
    const std::string& GetSkin() const { return m_skin; }
    void LoadFromNode(const pugi::xml_node& node) override {
        if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
            CField& field = scene->GetField();
            if (const pugi::xml_attribute point = node.attribute("point")) {
                m_point = field.GetPoint(point.as_int());
            } else {
                m_p1 = field.GetPoint(node.attribute("p1").as_int());
                m_p2 = field.GetPoint(node.attribute("p2").as_int());
                m_percent = node.attribute("percent").as_float();
            }
        }
        m_resourceId = node.attribute("resource") ? node.attribute("resource").value() : node.attribute("type").value();
        m_initScript = node.attribute("init").value();
        if (const pugi::xml_attribute layer = node.attribute("field_layer")) m_fieldLayer = layer.as_int();
        SetPosition(QVX::Vector(node.attribute("x").as_float(), node.attribute("y").as_float(), 0.0f));
    }
    void UpdateRequirements() override { ++requirementUpdates; }
    int GetFieldLayer() const override { return m_fieldLayer; }
    std::string GetInitScript() const override { return m_initScript; }

    int requirementUpdates = 0;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    TestFieldObject() = default;

    SGamePoint* m_point = nullptr;
    SGamePoint* m_p1 = nullptr;
    SGamePoint* m_p2 = nullptr;
    float m_percent = 0.0f;
    int m_fieldLayer = 0;
    std::string m_resourceId;
    std::string m_initScript;
    std::string m_skin;
};

// The test object under every name of kTestObjectTypes.
inline void RegisterTestObjects() {
    for (const char* type : kTestObjectTypes)
        CPathObjectFactory::GetInstance().Register(type, [] { return TestFieldObject::Create(); });
}

// Records each script the loader hands over instead of running it. A point script that holds a
// word, or the name of the helper call, acts on the current scene's field as that call would:
// "house" (SetHousePoint), "hero" (SetMorvanePoint) and "finish" (SetFinishPoint) name `this` as
// that special point, the finish also of type 5; "ladder" (SetLadderPoint) gives type 2, "jump"
// (SetJumpPoint) type 4.
class RecordingLevelScripts : public ILevelScripts {
public:
    RecordingLevelScripts() : m_previous(ILevelScripts::GetInstalled()) { ILevelScripts::Install(this); }
    ~RecordingLevelScripts() { ILevelScripts::Install(m_previous); }
    RecordingLevelScripts(const RecordingLevelScripts&) = delete;
    RecordingLevelScripts& operator=(const RecordingLevelScripts&) = delete;

    void ResetLevel() override { Record("reset"); }
    void RunLevelScript(const std::string& text) override { Record("level " + text); }
    void RunPointScript(SGamePoint* point, const std::string& text) override {
        Record("point " + std::to_string(point->id) + " " + text);
        Act(point, text);
    }
    void RunObjectScript(IFieldObject* object, const std::string& text) override {
        Record("object " + object->GetResourceId() + " " + text);
    }

    std::vector<std::string> calls;
    // Called after each record, to look at the field at that moment.
    std::function<void(const std::string&)> onCall;

private:
    void Record(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    }
    static void Act(SGamePoint* point, const std::string& text) {
        CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
        if (!scene) return;
        CField& field = scene->GetField();
        auto has = [&text](const char* word, const char* call) {
            return text.find(word) != std::string::npos || text.find(call) != std::string::npos;
        };
        if (has("house", "SetHousePoint")) field.SetHousePoint(point);
        if (has("hero", "SetMorvanePoint")) field.SetMorvanePoint(point);
        if (has("finish", "SetFinishPoint")) {
            field.SetFinishPoint(point);
            point->type = SGamePoint::kFinish;
        }
        if (has("ladder", "SetLadderPoint")) point->type = SGamePoint::kLadder;
        if (has("jump", "SetJumpPoint")) point->type = SGamePoint::kJump;
    }

    ILevelScripts* m_previous;
};

}  // namespace level_test
