#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "../gameplay/FieldTestSupport.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameAction.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/SceneDuskmoor.h"
#include "objects/BasePathObject.h"

namespace object_test {

// A person of the order queue that is always free and only keeps what it is handed.
class IdlePerson : public QVX::stratum::ui::CBaseWidget, public IFieldPerson {
public:
    static IdlePerson* Create() { return CreateWidget<IdlePerson>(); }
    QVX::stratum::ui::CBaseWidget* GetWidget() override { return this; }
    int GetCurrentPointId() const override { return 0; }
    void SetCurrentPointId(int) override {}
    SGamePoint* GetHomePoint() const override { return nullptr; }
    void SetHomePoint(SGamePoint*) override {}
    SGamePoint* GetFromPoint() const override { return nullptr; }
    void SetFromPoint(SGamePoint*) override {}
    SGamePoint* GetToPoint() const override { return nullptr; }
    void SetToPoint(SGamePoint*) override {}
    int GetJob() const override { return 1; }
    void SetJob(int) override {}
    bool IsFree() const override { return true; }
    void SetFree(bool) override {}
    void ResetAction() override {}
    void ChangeSkin(const std::string&) override {}
    bool IsActivated() const override { return true; }
    void SetActivated(bool) override {}
    void TakeAction(std::shared_ptr<SGameAction>, bool) override {}
    void SetPath(const std::vector<int32_t>&) override {}
    void PlayRandomVoice() override {}
    void ShowActiveLook() override {}
    void GoToPoint(int32_t) override {}
    int32_t GetFieldLayer() const override { return 0; }
};

// Records the object scripts the objects ask for instead of running Lua.
class RecordingScripts : public ILevelScripts {
public:
    void ResetLevel() override {}
    void RunLevelScript(const std::string&) override {}
    void RunPointScript(SGamePoint*, const std::string&) override {}
    void RunObjectScript(IFieldObject* object, const std::string& text) override { runs.emplace_back(object, text); }
    std::vector<std::pair<IFieldObject*, std::string>> runs;
};

// A field object that counts the hooks the base calls.
class CountingObject : public CBasePathObject {
public:
    static CountingObject* Create() { return CreateWidget<CountingObject>(); }
    void OnClick() override { ++clicks; }
    void OnWorkDone() override { ++worksDone; }
    bool PayRequirements(MissingList&, bool) override { return payable; }
    int clicks = 0;
    int worksDone = 0;
    bool payable = true;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CountingObject() = default;
};

// The field objects' fixture: an application with its configuration, recorded scripts, and on
// request an in-game scene whose field has a number of points.
class ObjectTest : public field_test::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ILevelScripts::Install(&scripts);
    }
    void TearDown() override {
        ILevelScripts::Install(nullptr);
        FieldTest::TearDown();
    }
    // Points 0..count-1 at (10 i, 0).
    CSceneDuskmoor* MakeScene(int points = 4) {
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        // A level of its own, so the scene's updates never start the fallback level.
        scene->SetLevelId(1);
        for (int i = 0; i < points; ++i) scene->GetField().AddPoint(QVX::Vector(10.0f * i, 0.0f, 0.0f));
        return scene;
    }
    template <class T = CountingObject>
    T* Make() {
        T* object = T::Create();
        made.push_back(object);
        return object;
    }
    // An object loaded from the attributes of one "object" element.
    template <class T = CountingObject>
    T* Load(const std::string& attributes) {
        T* object = Make<T>();
        LoadElement(object, "<object " + attributes + "/>");
        return object;
    }
    // Loads the object from the text of one "object" element.
    static void LoadElement(CBasePathObject* object, const std::string& text) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        object->LoadFromNode(doc.child("object"));
    }
    // The record of a fresh type id, inserted into the configuration.
    static SObjectConfig& Template(const std::string& id) {
        SObjectConfig& config = CObjectsConfig::GetInstance()->GetConfig(id);
        config = SObjectConfig();
        return config;
    }
    SGamePoint* PointAt(int id) const { return scene->GetField().GetPoints()[static_cast<size_t>(id)]; }

    RecordingScripts scripts;
    CSceneDuskmoor* scene = nullptr;
};

}  // namespace object_test
