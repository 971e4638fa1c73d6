#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "core/BasePlayer.h"
#include "core/FileSystem.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameProfile.h"

namespace resource_test {

using object_test::IdlePerson;

// A profile in normal mode that keeps the lux items and stickers found.
class LuxProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    void AddTrophyProgress(const std::string&, int) override {}
    bool IsVoicesOn() override { return false; }
    bool IsCollectionItemFound(const std::string& id) override { return collection.count(id) != 0; }
    void AddFoundCollectionItem(const std::string& id) override { collection.insert(id), ++collectionAdds; }
    bool IsStickerFound(const std::string& id) override { return stickers.count(id) != 0; }
    void AddFoundSticker(const std::string& id) override { stickers.insert(id), ++stickerAdds; }
    std::set<std::string> collection;
    std::set<std::string> stickers;
    int collectionAdds = 0;
    int stickerAdds = 0;
};

// The object fixture with the sample game's files behind a resource cache, a profile, and on
// request a road 0 - 1 - 2 with the house and the master's start on 0 and one free worker and
// the master there, so clicks reach the order queue.
class ResourceTest : public object_test::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        UseFiles(std::make_unique<QVX::CFileSystem>(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources",
                                                    MORVANE_GENERATED_DIR));
        auto owned = std::make_unique<LuxProfile>();
        profile = owned.get();
        m_app.GetPlayers().SetPlayers({}, std::move(owned));
        Queue()->Reset();
    }
    void TearDown() override {
        // The orders name this test's objects.
        Queue()->Reset();
        ObjectTest::TearDown();
        if (m_cache) m_cache->ReleaseUnused();
    }
    void UseFiles(std::unique_ptr<QVX::IFileSystem> files) {
        if (m_cache) m_cache->ReleaseUnused();
        m_files = std::move(files);
        m_cache = std::make_unique<QVX::CResourceManager>(*m_files);
        services.cache = m_cache.get();
        services.files = m_files.get();
    }
    QVX::CValuesStore& Config() { return m_app.GetConfigStore(); }
    static CGameActionManager* Queue() { return CGameActionManager::GetInstance(); }

    CSceneDuskmoor* MakeOrderScene() {
        MakeScene(3);
        CField& road = scene->GetField();
        for (int i = 0; i < 2; ++i) {
            road.AddLink(i, i + 1);
            road.AddLink(i + 1, i);
        }
        road.SetHousePoint(PointAt(0));
        road.SetMasterPoint(PointAt(0));
        IdlePerson* worker = IdlePerson::Create();
        IdlePerson* master = IdlePerson::Create();
        made.push_back(worker);
        made.push_back(master);
        road.SetWorkers({worker});
        road.SetMaster(master);
        return scene;
    }
    // An object of the class loaded on road point 2 from the attributes, bound to its record and
    // listed in the field.
    template <class T>
    T* OnRoad(const std::string& type, const std::string& attributes = "") {
        T* object = Load<T>("type='" + type + "' point='2' " + attributes);
        object->UpdateRequirements();
        if (scene) scene->GetField().AddObject(object);
        return object;
    }
    // "kind/performer" of each queued order.
    static std::vector<std::string> Orders() {
        std::vector<std::string> out;
        for (const auto& action : Queue()->GetQueue())
            out.push_back(std::to_string(action->kind) + "/" + std::to_string(action->performer));
        return out;
    }
    // Frames of dt until the condition holds or the seconds are up; the seconds it took.
    template <class Condition>
    float RunUntil(QVX::stratum::ui::CBaseWidget* root, Condition done, float limit, float dt = 0.05f) {
        float t = 0.0f;
        while (!done() && t < limit) {
            Frame(root, dt);
            t += dt;
        }
        return t;
    }

    LuxProfile* profile = nullptr;
    std::unique_ptr<QVX::IFileSystem> m_files;
    std::unique_ptr<QVX::CResourceManager> m_cache;
};

}  // namespace resource_test
