#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../gameplay/FieldTestSupport.h"
#include "gameplay/PersonScripts.h"
#include "gameplay/SceneDuskmoor.h"
#include "persons/Person.h"

namespace person_test {

using QVX::Vector;

// A person that writes down the hooks the route follower calls.
class HookPerson : public CPerson {
public:
    static HookPerson* Create() { return CreateWidget<HookPerson>(); }
    void OnStateChanged() override { states.push_back(GetState()); }
    void SetDirection(int32_t direction) override { directions.push_back(direction); }
    void SetMoveMode(int32_t type) override { moveModes.push_back(type); }
    void OnPointReached() override { ++pointsReached; }

    std::vector<int32_t> states;
    std::vector<int32_t> directions;
    std::vector<int32_t> moveModes;
    int pointsReached = 0;

    HookPerson() = default;
};

// Writes down every step script it is asked to run; a text may carry an action, run in its place.
class RecordingPersonScripts : public IPersonScripts {
public:
    struct SRun {
        QVX::stratum::ui::CBaseWidget* person;
        bool asPerson;
        std::string text;
    };
    void RunStepScript(QVX::stratum::ui::CBaseWidget* person, bool asPerson, const std::string& text) override {
        runs.push_back({person, asPerson, text});
        auto it = actions.find(text);
        if (it != actions.end()) it->second(person);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const SRun& run : runs) out.push_back(run.text);
        return out;
    }
    std::vector<SRun> runs;
    std::map<std::string, std::function<void(QVX::stratum::ui::CBaseWidget*)>> actions;
};

// The current scene's field, a step script runner that records, and helpers to lay out a road.
class PersonTest : public field_test::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        IPersonScripts::Install(&scripts);
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        // A level of its own, so the scene's updates never start the fallback level.
        scene->SetLevelId(1);
    }
    void TearDown() override {
        IPersonScripts::Install(nullptr);
        FieldTest::TearDown();
    }
    CField& Road() { return scene->GetField(); }
    // Points at the positions, each with the step script "p<id>", linked one after another.
    void Line(const std::vector<Vector>& positions) {
        for (size_t i = 0; i < positions.size(); ++i) {
            SGamePoint* point = Road().AddPoint(positions[i]);
            point->stepScript = "p" + std::to_string(point->id);
            if (i > 0) Road().AddLink(point->id - 1, point->id);
        }
    }
    HookPerson* MakePerson(float speed = 100.0f) {
        HookPerson* person = HookPerson::Create();
        made.push_back(person);
        person->SetSpeed(speed);
        return person;
    }
    // A person of the class on the field layer.
    template <class T>
    T* MakeOnLayer() {
        T* person = T::Create();
        made.push_back(person);
        layer->AddChild(person);
        return person;
    }

    RecordingPersonScripts scripts;
    CSceneDuskmoor* scene = nullptr;
};

// The scene of a level that counts its wins instead of winning.
class WinCountingScene : public CSceneDuskmoor {
public:
    static WinCountingScene* Create() { return CreateWidget<WinCountingScene>(); }
    void Win(bool fromScript) override { wins.push_back(fromScript); }
    std::vector<bool> wins;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    WinCountingScene() = default;
};

}  // namespace person_test
