/*
 * Loads a small level from memory whose collection item and sticker carry ids that read like
 * broken Lua, and checks that the ids arrive on the objects as plain text. The fixture registers
 * both object types and turns "lux" on, and the test then writes the level's two files into the
 * memory file system before it loads level 3. A captured line that shows a Lua error or the
 * sticker's init script running fails the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemoryFileSystem.h"
#include "ScriptedLevelTest.h"
#include "gameplay/PathObjectFactory.h"
#include "objects/LuxCollectionObject.h"
#include "objects/LuxStickerObject.h"

using scripted_level::Lines;

namespace {

class LuxObjectsLevelTest : public scripted_level::ScriptedLevelTest {
protected:
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
        factory.Register("lux_collection", [] { return static_cast<QVX::stratum::ui::CBaseWidget*>(CLuxCollectionObject::Create()); });
        factory.Register("lux_sticker", [] { return static_cast<QVX::stratum::ui::CBaseWidget*>(CLuxStickerObject::Create()); });
        m_app.GetConfigStore().SetBool("lux", true);
    }
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override {
        auto files = std::make_unique<MemoryFileSystem>();
        memory = files.get();
        return files;
    }
    // Borrowed from the file system that MakeFileSystem gives away, so it must not be deleted
    // here; null until that call has been made.
    MemoryFileSystem* memory = nullptr;
};

TEST_F(LuxObjectsLevelTest, CollectibleIdsAreNotRunAsScripts) {
    memory->files["xml/levels/3/scene.xml"] = "<screen><object type='container' tag='300'/></screen>";
    memory->files["xml/levels/3/path.xml"] =
        "<points><point id='0' x='0' y='0'/></points><objects>"
        "<object type='lux_collection' point='0' collection_id=\"x = nil error(\"/>"
        "<object type='lux_sticker' point='0' sticker_id=\"y = nil error(\" init=\"print('init sticker')\"/>"
        "</objects><settings/>";
    std::vector<std::string> lua;
    for (const std::string& line : Lines(LoadLevel(3)))
        if (line.find("LUA::") != std::string::npos || line.find("init sticker") != std::string::npos)
            lua.push_back(line);
    EXPECT_TRUE(lua.empty()) << ::testing::PrintToString(lua);
    const std::vector<IFieldObject*>& objects = scene->GetField().GetObjects();
    // Ends the test on a wrong count, because the casts below index both entries.
    ASSERT_EQ(objects.size(), 2u);
    auto* item = dynamic_cast<CLuxCollectionObject*>(objects[0]);
    auto* sticker = dynamic_cast<CLuxStickerObject*>(objects[1]);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(item->GetCollectionId(), "x = nil error(");
    EXPECT_EQ(sticker->GetStickerId(), "y = nil error(");
}

}  // namespace
