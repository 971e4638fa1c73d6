/*
 * Gives job tests a recording target to work on and persons built from the real resource folders.
 * A person calls StartWork on the target, which counts the call and keeps the callback; the test
 * then calls Complete to end the work at a moment of its choosing. SetUp points the shared
 * services at the fixture's own cache, files and textures, so it has to run before a person is
 * made. WalkUntil supplies the frames in between.
 */
#pragma once
// A field object that writes down what the person working it asks, and a fixture that dresses
// persons with the game's own layouts and generated frames, without a GL context.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PersonTestSupport.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameAction.h"
#include "gameplay/ObjectConfig.h"
#include "managers/EngineWidgetTypes.h"

namespace person_test {

using QVX::stratum::ui::CBaseWidget;

const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources";

// A target that records the calls of the person working it and keeps its completion for the test.
class FakeTarget : public CBaseWidget, public IFieldObject {
public:
    static FakeTarget* Create() { return CreateWidget<FakeTarget>(); }

    SGamePoint* GetPoint() const override { return point; }
    void SetPoint(SGamePoint* p) override { point = p; }
    SGamePoint* GetP1() const override { return nullptr; }
    SGamePoint* GetP2() const override { return nullptr; }
    float GetPercent() const override { return 0.0f; }
    bool IsAvailable() const override { return false; }
    int GetObjectClass() const override { return objectClass; }
    std::string GetResourceId() const override { return "fake"; }
    // Payment succeeds without touching the missing list, so a job on this target is not turned
    // down for lack of items.
    bool PayRequirements(MissingList&, bool) override { return true; }
    CQuestMark* GetQuestMark() const override { return nullptr; }
    void SetSkin(const std::string&) override {}
    void LoadFromNode(const pugi::xml_node&) override {}
    void UpdateRequirements() override {}
    int GetFieldLayer() const override { return 0; }
    std::string GetInitScript() const override { return {}; }

    std::string GetDescriptionId() const override { return description; }
    const SObjectConfig* GetTemplate() const override { return &config; }
    bool HasGives() const override { return !config.gives.empty(); }
    void StartWork(WorkCallback callback) override {
        ++starts;
        // A second StartWork before Complete replaces the first callback, while starts counts
        // both.
        done = std::move(callback);
    }
    void OnHit() override { ++hits; }
    void RefundRequirements() override { ++refunds; }
    void GiveReward(CBaseWidget* at) override {
        ++rewards;
        rewardAt = at;
    }
    void GiveItems(const std::vector<SItemCount>& items) override { given.push_back(items); }
    std::string GetBehaviour() const override { return behaviour; }
    std::string GetHitSound() const override { return hitSound; }
    // The work completes.
    void Complete() {
        // A failed assertion returns from Complete alone; the calling test carries on.
        ASSERT_TRUE(done) << "no completion was handed over";
        // Moved out before the call, so a callback that starts new work here can fill done without
        // destroying the function still running.
        WorkCallback callback = std::move(done);
        callback();
    }

    SGamePoint* point = nullptr;
    int objectClass = 0;
    std::string description = "fake";
    SObjectConfig config;
    WorkCallback done;
    int starts = 0;
    int hits = 0;
    int refunds = 0;
    int rewards = 0;
    // Address 1 is neither null nor a widget, so a test can tell a reward given at null from no
    // reward at all. Compare it, but do not follow it.
    CBaseWidget* rewardAt = reinterpret_cast<CBaseWidget*>(1);
    std::vector<std::vector<SItemCount>> given;
    std::string behaviour = "base";
    std::string hitSound;

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    FakeTarget() = default;
};

// Persons in the game's looks on the test's road, and targets for them.
class JobTest : public PersonTest {
protected:
    void SetUp() override {
        PersonTest::SetUp();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        services.cache = &cache;
        services.files = &files;
        services.textures = &textures;
    }
    void TearDown() override {
        PersonTest::TearDown();
        cache.ReleaseUnused();
    }
    // The id must name an existing road point, because its position is read without a check.
    // MakeTarget(3) puts a target on point 3 that gives five wood.
    FakeTarget* MakeTarget(int pointId, bool gives = true, int objectClass = 0) {
        FakeTarget* target = FakeTarget::Create();
        made.push_back(target);
        layer->AddChild(target);
        target->objectClass = objectClass;
        target->SetPoint(Road().GetPoint(pointId));
        target->SetPosition(Road().GetPoint(pointId)->position);
        if (gives) target->config.gives = {{"wood", 5}};
        Road().AddObject(target);
        return target;
    }
    // Frames of 20 ms until the condition holds; false when a hundred seconds did not do.
    template <class F>
    bool WalkUntil(CBaseWidget* person, F condition) {
        for (int i = 0; i < 5000; ++i) {
            // Tested before the frame, so a condition that already holds costs no time. For
            // WalkHome this means a person that has not set off yet counts as home.
            if (condition()) return true;
            person->Update(0.02f);
        }
        return condition();
    }
    bool WalkHome(CPerson* person) {
        return WalkUntil(person, [&] { return person->GetState() == CPerson::State_Idle; });
    }

    // Declared before the cache, which is built from files and textures and is destroyed before
    // them.
    QVX::CFileSystem files{nullptr, kResources, MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{files, &textures};
};

}  // namespace person_test
