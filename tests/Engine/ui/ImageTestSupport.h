/*
 * Gives image tests real PNG files, atlas descriptions and a renderer whose draw calls can be read
 * back from the device. A test writes its files first and then makes the image, which loads them
 * through the shared texture cache. RefCount looks into that cache to show who still holds a
 * texture.
 */
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "core/ImageCodec.h"
#include "core/Localization.h"
#include "core/Render.h"
#include "core/TextureManager.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/ImageWidget.h"

namespace widget_test {

// Layouts and images over real textures (decoded, no GPU) and a recording renderer.
class ImageTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        strings.SetLanguage("en");
        services.strings = &strings;
        ASSERT_TRUE(render.Create(device, QVX::SRenderViewport{1024, 768, 1, 1, 768}));
    }
    void TearDown() override {
        // The base class is torn down first, so textures whose last reference is dropped there are
        // released as well.
        LayoutTest::TearDown();
        cache.ReleaseUnused();
    }
    // A PNG under the resource folder; pixel(x, y) gives 0xAARRGGBB.
    void WritePng(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
        dir.Write(path, "");
        std::vector<uint8_t> rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = pixel(x, y);
                // Turns 0xAARRGGBB into the bytes R, G, B, A: 0x80FF0010 becomes FF, 00, 10, 80.
                rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
            }
        ASSERT_TRUE(QVX::WritePngFile((dir.Path() / path).string(), w, h, rgba.data()));
    }
    void WriteSolidPng(const std::string& path, int w, int h, uint32_t argb = 0xFFFFFFFFu) {
        WritePng(path, w, h, [argb](int, int) { return argb; });
    }
    // Registers an atlas description (first format) over the atlas texture atlases/<name>.png.
    void AddAtlas(const std::string& name, int size, const std::string& images) {
        pugi::xml_document doc;
        // One size serves as width and height, so the atlas is square. The texture itself is not
        // written here; the caller does that with the same size.
        const std::string text = "<QVXTexturePacker><texture width='" + std::to_string(size) + "' height='" +
                                 std::to_string(size) + "' id='" + name + ".png'><images>" + images +
                                 "</images></texture></QVXTexturePacker>";
        ASSERT_TRUE(doc.load_string(text.c_str()));
        textures.ParseAtlasDescription(doc, "atlases", name);
    }
    QVX::stratum::ui::CImageWidget* MakeImage(const std::string& path = "") {
        auto* image = path.empty() ? QVX::stratum::ui::CImageWidget::Create()
                                   : QVX::stratum::ui::CImageWidget::CreateWithTexture(path);
        made.push_back(image);
        return image;
    }
    // The lookup takes a reference of its own, which is subtracted and then given back. 0 means
    // cached but unused, -1 that the cache returned nothing.
    int RefCount(const std::string& path) {
        QVX::IResource* r = cache.GetResource(path);
        const int count = r ? r->GetRefCount() - 1 : -1;
        cache.ReleaseResource(r);
        return count;
    }

    // The services hold a pointer to this object, so a test can change the language after SetUp.
    QVX::CLocalization strings;
    // The fixture's renderer draws on it.
    std::shared_ptr<QVX::platform::CRecordingRenderDevice> device =
        std::make_shared<QVX::platform::CRecordingRenderDevice>();
};

}  // namespace widget_test
