/*
 * Exercises the resource cache from request to clean-up: a path is folded to one spelling, the
 * extension picks the type, the bytes come from a loose file or a pack, and the object is shared
 * by reference count. Giving a reference back only lowers the count; the object is destroyed
 * later, in ReleaseUnused. The fixture joins a temporary folder, a file system, a fake decoder and
 * the cache, and the tests compare object state as well as printed text. A pointer whose last
 * reference was given back must not be used after the next clean-up.
 */
#include "core/ResourceManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/OGGResource.h"
#include "core/PackWriter.h"
#include "core/ResourcePack.h"
#include "core/Texture.h"
#include "core/TextureManager.h"
#include "core/TextureResource.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"

using namespace QVX;

namespace {

// Decodes "WxH" texts; anything else fails like a broken image.
class CFakeTextures : public ITextureManager {
public:
    bool LoadTexture(CTextureResource& r) override {
        int w = 0, h = 0;
        // The resource's bytes carry their own size, so they are copied into a string to give
        // sscanf the terminating zero it needs.
        std::string text(reinterpret_cast<const char*>(r.GetData()), static_cast<size_t>(r.GetSize()));
        // Both numbers must be read: "64x16" gives 2 and passes, "not an image" gives 0 and fails.
        if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2) {
            // On failure the resource borrows the shared placeholder and its bytes are left alone;
            // only the success path calls FreeData.
            r.texture = &placeholder;
            r.width = r.height = 32;
            return false;
        }
        r.texture = new CTexture();
        r.width = w;
        r.height = h;
        r.FreeData();
        return true;
    }
    CTexture* GetDefaultTexture() override { return &placeholder; }
    // Counts the placeholder too, so a test can see that a failed texture was handed back. Only
    // textures made with new are deleted; the placeholder is a member of this object.
    void ReleaseTexture(CTexture* t) override {
        ++released;
        if (t != &placeholder) delete t;
    }
    CTexture placeholder;
    int released = 0;
};

// Runs inside its folder, so no pack in the starting folder is picked up.
class ResourceManagerTest : public ::testing::Test {
protected:
    ResourceManagerTest() : fs(nullptr, dir.Path().string()), cache(fs, &textures) {
        std::filesystem::current_path(dir.Path());
    }
    // Leaves the temporary folder before the members are destroyed, so the process is not standing
    // in it when dir goes.
    ~ResourceManagerTest() override { std::filesystem::current_path(startFolder); }
    // Runs the call and returns what it printed.
    template <typename F>
    std::string Printed(F&& f) {
        // Only one capture of stdout can be active at a time, so calls to Printed must not be
        // nested. Results of the call come out through variables the lambda captures by reference.
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    // The search moves on by one character after a hit, so overlapping matches count as well: "aa"
    // is found twice in "aaa".
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    // The order of these members matters. startFolder is read before the constructor body changes
    // the current folder, dir exists before fs takes its path, and textures and fs exist before
    // the cache that uses them. Destruction runs backwards, so the cache can still release
    // textures while the fake manager is alive.
    std::filesystem::path startFolder = std::filesystem::current_path();
    TempDir dir;
    CFakeTextures textures;
    CFileSystem fs;
    CResourceManager cache;
};

// Needs no fixture, as the type depends on the path text alone. Case matters, only the last
// extension counts, and a dot in a folder name is not an extension: "dir.png/file" has no type.
TEST(ResourceType, ByCaseExactLastExtension) {
    struct Case { const char* path; ResourceType type; };
    for (const Case& c : {Case{"a.png", ResourceType::Texture}, Case{"a.jpg", ResourceType::Texture},
                          Case{"a.bmp", ResourceType::Texture}, Case{"a.dds", ResourceType::Texture},
                          Case{"x/a.b.xml", ResourceType::XML}, Case{"s.ogg", ResourceType::OGG},
                          Case{"a.PNG", ResourceType::None}, Case{"a.xml.bak", ResourceType::None},
                          Case{"noext", ResourceType::None}, Case{"dir.png/file", ResourceType::None},
                          Case{"", ResourceType::None}}) {
        EXPECT_EQ(CResourceManager::GetResourceType(c.path), c.type) << c.path;
    }
}

TEST_F(ResourceManagerTest, UnregisteredTypeIsNullAndNotCached) {
    // Starts from a non-null value that is never dereferenced, so a null afterwards proves that
    // the call returned null.
    IResource* r = reinterpret_cast<IResource*>(1);
    std::string out = Printed([&] { r = cache.GetResource("images/a.PNG"); });
    EXPECT_EQ(r, nullptr);
    EXPECT_NE(out.find("Resouce type don't registered - images/a.PNG"), std::string::npos);
    EXPECT_EQ(cache.GetCount(), 0u);
}

// A failed load is cached like a good one: the second request raises the count to 2 without
// looking for the file again, which is why the message appears once.
TEST_F(ResourceManagerTest, MissingTextureAskedTwiceIsOneObjectWithThePlaceholder) {
    IResource *a = nullptr, *b = nullptr;
    std::string out = Printed([&] {
        a = cache.GetResource("images/missing.png");
        b = cache.GetResource("images/missing.png");
    });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(Count(out, "No such file - images/missing.png"), 1u);
    auto* tex = dynamic_cast<CTextureResource*>(a);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->texture, &textures.placeholder);
    EXPECT_EQ(tex->width, 32);
    EXPECT_EQ(tex->GetData(), nullptr);
}

// The cache key is the normalised path. Five spellings therefore give one entry with five
// references, and GetPath returns the normal form whichever spelling was asked first.
TEST_F(ResourceManagerTest, EverySpellingOfAPathIsOneResourceLoadedOnce) {
    dir.Write("images/ui/a.png", "8x4");
    std::vector<IResource*> got;
    for (const char* spelling : {"images/ui/a.png", "images/./ui/a.png", "images//ui/a.png", "images\\ui\\a.png",
                                 "./images/ui/../ui/a.png"})
        got.push_back(cache.GetResource(spelling));
    ASSERT_NE(got[0], nullptr);
    for (IResource* r : got) EXPECT_EQ(r, got[0]);
    EXPECT_EQ(got[0]->GetRefCount(), 5);
    EXPECT_EQ(got[0]->GetPath(), "images/ui/a.png");
    EXPECT_EQ(cache.GetCount(), 1u);
    // A refused path is cached as a missing file, with the file system's message.
    std::string out = Printed([&] { got.push_back(cache.GetResource("../../outside.png")); });
    ASSERT_NE(got.back(), nullptr);
    // The type still comes from the extension, so a refused ".png" is a texture resource with the
    // placeholder and callers need no special case.
    EXPECT_EQ(dynamic_cast<CTextureResource*>(got.back())->texture, &textures.placeholder);
    EXPECT_NE(out.find("leaves the resource folder, refused - ../../outside.png"), std::string::npos) << out;
}

TEST_F(ResourceManagerTest, TexturesDecodeOrFallBackToThePlaceholder) {
    dir.Write("good.png", "64x16");
    dir.Write("bad.png", "not an image");
    CTextureResource* good = nullptr;
    CTextureResource* bad = nullptr;
    std::string out = Printed([&] {
        good = dynamic_cast<CTextureResource*>(cache.GetResource("good.png"));
        bad = dynamic_cast<CTextureResource*>(cache.GetResource("bad.png"));
    });
    ASSERT_TRUE(good && bad);
    EXPECT_EQ(good->width, 64);
    EXPECT_EQ(good->height, 16);
    EXPECT_EQ(good->GetData(), nullptr) << "the decoder frees the bytes";
    EXPECT_EQ(out.find("No such file - good.png"), std::string::npos);
    EXPECT_EQ(bad->texture, &textures.placeholder);
    EXPECT_NE(out.find("No such file - bad.png"), std::string::npos) << "found but undecodable reads as missing";

    // Both counts fall to 0 here, but the textures are handed back only in ReleaseUnused. The
    // expected 2 is one decoded texture plus the placeholder used by bad.png.
    cache.ReleaseResource(good);
    cache.ReleaseResource(bad);
    cache.ReleaseUnused();
    EXPECT_EQ(textures.released, 2);
}

// With no decoder set, a texture resource is still created and keeps its raw file content, here
// the 3 bytes of "8x8".
TEST_F(ResourceManagerTest, WithoutTextureManagerTheBytesAreKept) {
    dir.Write("a.png", "8x8");
    CResourceManager bare(fs);
    IResource* r = nullptr;
    Printed([&] { r = bare.GetResource("a.png"); });
    auto* tex = dynamic_cast<CTextureResource*>(r);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->texture, nullptr);
    EXPECT_EQ(tex->GetSize(), 3);
    // Setting the manager does not decode what is already cached. The entry must be released and
    // cleaned out first, so that the next request loads the file again and reaches the decoder,
    // giving width 8.
    bare.SetTextureManager(&textures);
    bare.ReleaseResource(r);
    bare.ReleaseUnused();
    Printed([&] { r = bare.GetResource("a.png"); });
    EXPECT_EQ(dynamic_cast<CTextureResource*>(r)->width, 8);
}

TEST_F(ResourceManagerTest, DoubleReleaseWarnsOnceAndKeepsTheResourceCached) {
    dir.Write("s.ogg", "OggS");
    IResource* r = cache.GetResource("s.ogg");
    ASSERT_NE(dynamic_cast<COGGResource*>(r), nullptr);
    EXPECT_EQ(r->GetSize(), 4);
    // The first release takes the count from 1 to 0; the second finds 0, prints the warning and
    // leaves the count there instead of going negative. No clean-up runs in between, so r stays
    // valid for the checks below.
    std::string out = Printed([&] {
        cache.ReleaseResource(r);
        cache.ReleaseResource(r);
    });
    EXPECT_EQ(r->GetRefCount(), 0);
    EXPECT_EQ(Count(out, "s.ogg - something try to unsubscribe unused resource!"), 1u);
    EXPECT_EQ(cache.GetCount(), 1u);
    // Releasing null is accepted, so callers may pass on a failed request's result.
    cache.ReleaseResource(nullptr);
}

TEST_F(ResourceManagerTest, ReleaseUnusedKeepsWhatIsHeld) {
    dir.Write("held.xml", "<a/>");
    dir.Write("free.xml", "<b/>");
    IResource* held = cache.GetResource("held.xml");
    IResource* freed = cache.GetResource("free.xml");
    cache.ReleaseResource(freed);
    // After this call freed points to a destroyed object and is not touched again; held has one
    // reference and survives.
    cache.ReleaseUnused();
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(cache.GetResource("held.xml"), held);
    EXPECT_EQ(held->GetRefCount(), 2);
    IResource* again = cache.GetResource("free.xml");
    // A count of 1 shows a new load. Comparing addresses would prove nothing, because the
    // allocator may reuse the old one.
    EXPECT_EQ(again->GetRefCount(), 1);
    EXPECT_STREQ(dynamic_cast<CXMLResource*>(again)->GetRoot().name(), "b");
}

TEST_F(ResourceManagerTest, ForgottenResourcesStayOwnedUntilNobodyHoldsThem) {
    dir.Write("held.png", "8x8");
    dir.Write("idle.png", "4x4");
    auto* held = static_cast<CTextureResource*>(cache.GetResource("held.png"));
    // Released at once, so this entry is cached with no holders when ForgetAll runs.
    cache.ReleaseResource(cache.GetResource("idle.png"));
    CTexture* heldTexture = held->texture;

    // Forgetting empties the lookup but destroys nothing that is held: the old objects move to a
    // separate list, which ReleaseUnused also clears of those with no references.
    cache.ForgetAll();
    EXPECT_EQ(cache.GetCount(), 0u);
    // The next request loads a fresh copy; the holder still draws its own.
    auto* fresh = static_cast<CTextureResource*>(cache.GetResource("held.png"));
    EXPECT_NE(fresh, held);
    cache.ReleaseUnused();
    EXPECT_EQ(textures.released, 1);  // the idle one only
    EXPECT_EQ(held->texture, heldTexture);
    EXPECT_EQ(held->width, 8);
    EXPECT_EQ(cache.GetForgottenCount(), 1u);

    // Given back as before, it goes at the next clean-up.
    cache.ReleaseResource(held);
    EXPECT_EQ(textures.released, 1);
    cache.ReleaseUnused();
    EXPECT_EQ(textures.released, 2);
    EXPECT_EQ(cache.GetForgottenCount(), 0u);
    // Giving back the forgotten copy did not disturb the new entry under the same path. This
    // request is the second reference to fresh, hence the two releases that follow.
    EXPECT_EQ(cache.GetResource("held.png"), fresh);
    cache.ReleaseResource(fresh);
    cache.ReleaseResource(fresh);
}

TEST_F(ResourceManagerTest, BrokenXmlIsReportedWithWhereItBreaksAndCached) {
    dir.Write("broken.xml", "<a>\n<b></c>\n");
    IResource* r = nullptr;
    std::string out = Printed([&] { r = cache.GetResource("broken.xml"); });
    // It is there: not "No such file".
    EXPECT_EQ(out, "ERROR: broken.xml is not valid XML: Start-end tags mismatch at offset 9 (line 2)\n");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(dynamic_cast<CXMLResource*>(r)->GetParseResult());
    EXPECT_EQ(r->GetSize(), 12);
}

TEST_F(ResourceManagerTest, ReportOfAnEmptyCache) {
    std::string out = Printed([&] { cache.PrintReport(); });
    EXPECT_EQ(out, "-------------------------------------------\nTotal size: 0mb\n");
}

TEST_F(ResourceManagerTest, ReportListsSizesSmallestFirst) {
    // 3000 letters and 7 characters of tags make 3007 bytes, shown as 2kb because the division by
    // 1024 drops the rest.
    dir.Write("big.xml", "<a>" + std::string(3000, 'x') + "</a>");
    // The file holds 5 bytes, yet the report gives 16kb: a decoded texture is counted as width x
    // height x 4, so 64 x 64 x 4 = 16384. Both sizes together stay below one megabyte, so the
    // total reads 0mb.
    dir.Write("t.png", "64x64");
    cache.GetResource("big.xml");
    cache.GetResource("t.png");
    cache.GetResource("t.png");
    std::string out = Printed([&] { cache.PrintReport(); });
    EXPECT_EQ(out,
              "Resource: big.xml\nSize: 2kb. Refs: 1\nResource: t.png\nSize: 16kb. Refs: 2\n"
              "-------------------------------------------\nTotal size: 0mb\n");
}

TEST_F(ResourceManagerTest, ConfigurationReadsFromAPackAndFromLooseFiles) {
    const std::string loose = R"(<elements><element id="players_count" type="int" value="3"/></elements>)";
    const std::string packed = R"(<elements><element id="players_count" type="int" value="7"/></elements>)";
    TempDir root;
    root.Write("Resources/xml/config.xml", loose);
    CFileSystem looseFs(nullptr, (root.Path() / "Resources").string());
    // Must run before game.pack is written below, so that this file system sees the loose file
    // only.
    looseFs.Init();
    CResourceManager looseCache(looseFs);
    CValuesStore config;
    config.LoadFromFile("xml/config.xml", looseCache);
    int players = 0;
    config.GetInt("players_count", players);
    EXPECT_EQ(players, 3);

    CPackWriter w;
    w.AddFile("xml/config.xml", packed);
    std::string error;
    ASSERT_TRUE(w.WriteTo((root.Path() / "game.pack").string(), error));
    CFileSystem packFs(nullptr, (root.Path() / "Resources").string());
    // Finds game.pack beside the resource folder. The loose file with 3 is still there, so reading
    // 7 shows that the pack wins.
    packFs.Init();
    CResourceManager packCache(packFs);
    config.LoadFromFile("xml/config.xml", packCache);
    config.GetInt("players_count", players);
    EXPECT_EQ(players, 7);
    // This request itself adds the one reference; a higher count would mean that LoadFromFile kept
    // its own.
    EXPECT_EQ(packCache.GetResource("xml/config.xml")->GetRefCount(), 1) << "the store gives its reference back";

    std::string out = Printed([&] { config.LoadFromFile("xml/none.xml", packCache); });
    // A failed load also empties the store, so the values of the previous file do not linger.
    EXPECT_TRUE(config.Ints().empty());
    EXPECT_NE(out.find("No such file - xml/none.xml"), std::string::npos);
}

TEST_F(ResourceManagerTest, LoaderAndMainThreadShareTheCache) {
    CPackWriter w;
    for (int i = 0; i < 16; ++i) w.AddFile("f" + std::to_string(i) + ".xml", "<r v=\"" + std::to_string(i) + "\"/>");
    std::string error;
    CResourcePack& pack = fs.GetPack();
    ASSERT_TRUE(w.WriteTo((dir.Path() / "p.pack").string(), error));
    // The pack is opened by hand, before the threads start, as the fixture never calls Init on fs.
    ASSERT_EQ(pack.Open((dir.Path() / "p.pack").string()), CResourcePack::EOpenResult::Opened);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < 200; ++n) {
                // 7 and 16 share no factor, so a thread passes through the 16 files in every 16
                // steps. The threads are offset by t: at n = 1 they ask for 7, 8, 9 and 10, and
                // meet on the same files at different moments.
                int i = (n * 7 + t) % 16;
                IResource* r = cache.GetResource("f" + std::to_string(i) + ".xml");
                auto* xml = dynamic_cast<CXMLResource*>(r);
                // Read while the reference is held, so a clean-up on another thread must not free
                // it. The default -1 matches no file, so a missing attribute counts as wrong too.
                if (!xml || xml->GetRoot().attribute("v").as_int(-1) != i) ++wrong;
                cache.ReleaseResource(r);
                if (n % 50 == 0) cache.ReleaseUnused();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
