/*
 * Checks image widgets from both sides: the sizes, texture rectangles, masks and reference counts
 * they report, and the vertices, program and wrap flag that reach the recording device. Drawing
 * tests share one path: a render state over the fixture's renderer, BeginFrame, the draw,
 * EndFrame, and then a look at the device's draw calls. Files and atlases are written before the
 * image that uses them is made, because the image takes its size from the texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ImageTestSupport.h"
#include "core/Texture.h"
#include "core/TextureResource.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetTypeFactory.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr uint32_t kClear = 0x00000000u;

// EXPECT_FLOAT_EQ allows a few rounding steps, which these computed texture coordinates need.
void ExpectRect(const QVX::SUVRect& r, float left, float top, float right, float bottom) {
    EXPECT_FLOAT_EQ(r.left, left);
    EXPECT_FLOAT_EQ(r.top, top);
    EXPECT_FLOAT_EQ(r.right, right);
    EXPECT_FLOAT_EQ(r.bottom, bottom);
}

TEST_F(ImageTest, FileTextureTakesTheImageSizeAndOneReference) {
    WriteSolidPng("images/a.png", 8, 4);
    CImageWidget* image = MakeImage("images/a.png");
    EXPECT_EQ(image->GetSize(), Vector(8, 4, 0));
    EXPECT_EQ(image->GetQuadSize(), Vector(8, 4, 0));
    EXPECT_FALSE(image->IsFromAtlas());
    // An uncropped file texture uses the full range from 0 to 1, with no half texel taken off as
    // in the cropped case further down.
    ExpectRect(image->GetTextureRect(), 0, 0, 1, 1);
    EXPECT_EQ(RefCount("images/a.png"), 1);

    // The old texture is given back when another is set, and the new one at the end.
    WriteSolidPng("images/b.png", 2, 2);
    image->SetTexture("images/b.png");
    // 0 and not -1: the texture is still cached, but no widget holds it.
    EXPECT_EQ(RefCount("images/a.png"), 0);
    EXPECT_EQ(RefCount("images/b.png"), 1);
    image->Destroy();
    // The widget is destroyed in two steps, so the count is read only after the flush.
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(RefCount("images/b.png"), 0);
}

TEST_F(ImageTest, MissingFileShowsThePlaceholderAtItsSize) {
    CImageWidget* image = nullptr;
    // The image is made inside the capture because the message is printed while the texture loads.
    const std::string out = CaptureStdout([&] { image = MakeImage("images/none.png"); });
    EXPECT_NE(out.find("No such file - images/none.png"), std::string::npos) << out;
    EXPECT_EQ(image->GetSize(), Vector(32, 32, 0));
    ASSERT_NE(image->GetTextureResource(), nullptr);
    EXPECT_EQ(image->GetTextureResource()->texture, textures.GetDefaultTexture());

    // A kind the cache cannot load at all still shows the placeholder.
    CImageWidget* odd = nullptr;
    CaptureStdout([&] { odd = MakeImage("images/picture.tga"); });
    EXPECT_EQ(odd->GetSize(), Vector(32, 32, 0));
    ASSERT_NE(odd->GetTextureResource(), nullptr);
    EXPECT_EQ(odd->GetTextureResource()->texture, textures.GetDefaultTexture());
    // The widget keeps the path it was asked for, even though it shows the placeholder.
    EXPECT_EQ(odd->GetTexturePath(), "images/picture.tga");
}

TEST_F(ImageTest, OnlyTheFirstLocaleMarkIsReplaced) {
    strings.SetLanguage("de");
    // The file name really contains the second mark. Only the folder's mark becomes de, and the
    // size 6 x 3 proves that this file was found, as the placeholder would give 32 x 32.
    WriteSolidPng("images/de/title_%LOCALE%.png", 6, 3);
    CImageWidget* image = MakeImage("images/%LOCALE%/title_%LOCALE%.png");
    EXPECT_EQ(image->GetSize(), Vector(6, 3, 0));
    EXPECT_EQ(image->GetTexturePath(), "images/%LOCALE%/title_%LOCALE%.png");
}

TEST_F(ImageTest, AtlasImageHasItsBaseSizeQuadSizeOffsetAndRegion) {
    WriteSolidPng("atlases/test.png", 64, 64);
    // The coordinates are pixels over 64: 8 / 64 = 0.125 and (8 + 20) / 64 = 0.4375 across, 16 /
    // 64 = 0.25 and (16 + 30) / 64 = 0.71875 down. The 20 x 30 stored pixels sit at (4, 6) inside
    // a full image of 32 x 40.
    AddAtlas("test", 64,
             "<image id='images/hero.png' x='8' y='16' width='20' height='30' u1='0.125' v1='0.25' u2='0.4375' "
             "v2='0.71875' ox='4' oy='6' bwidth='32' bheight='40'/>");
    CImageWidget* image = MakeImage("images/hero.png");
    EXPECT_TRUE(image->IsFromAtlas());
    EXPECT_EQ(image->GetSize(), Vector(32, 40, 0));
    EXPECT_EQ(image->GetQuadSize(), Vector(20, 30, 0));
    EXPECT_EQ(image->GetDrawOffset(), Vector(4, 6, 0));
    EXPECT_EQ(image->GetDrawSize(), Vector(32, 40, 0));
    // Half a texel, 0.0078125 here; the atlas region is widened by it on each side.
    const float half = 0.5f / 64;
    ExpectRect(image->GetTextureRect(), 0.125f - half, 0.25f - half, 0.4375f + half, 0.71875f + half);
    EXPECT_EQ(RefCount("atlases/test.png"), 1);

    // A crop halves the full size and the stored quad alike, 32 x 40 to 16 x 20 and 20 x 30 to 10
    // x 15. The texture rectangle is cut from the region's upper left, without a further half
    // texel.
    image->SetCrop(0.5f, 0.5f, false);
    EXPECT_EQ(image->GetSize(), Vector(16, 20, 0));
    EXPECT_EQ(image->GetQuadSize(), Vector(10, 15, 0));
    EXPECT_EQ(image->GetDrawSize(), Vector(16, 20, 0));
    const QVX::SUVRect uv = image->GetAtlasImage()->uv;
    ExpectRect(image->GetTextureRect(), uv.left, uv.top, uv.left + (uv.right - uv.left) * 0.5f,
               uv.top + (uv.bottom - uv.top) * 0.5f);

    // The quad is drawn at the stored pixels' offset inside the full image.
    image->SetHotSpot(0, Vector());
    CRenderState state(&render);
    render.BeginFrame();
    image->Draw(state);
    render.EndFrame();
    ASSERT_EQ(device->GetDrawCalls().size(), 1u);
    const auto& v = device->GetDrawCalls()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Vertex 0 is the upper left and vertex 3 the lower right. The offset (4, 6) is not halved by
    // the crop, so the 10 x 15 quad ends at (14, 21).
    EXPECT_FLOAT_EQ(v[0].x, 4.0f);
    EXPECT_FLOAT_EQ(v[0].y, 6.0f);
    EXPECT_FLOAT_EQ(v[3].x, 14.0f);
    EXPECT_FLOAT_EQ(v[3].y, 21.0f);
}

TEST_F(ImageTest, CropFromTheEndShowsTheLowerPart) {
    WriteSolidPng("images/bar.png", 40, 40);
    CImageWidget* image = MakeImage("images/bar.png");
    // A cropped file texture is drawn in by half a texel, 0.0125 here, so that filtering does not
    // pick up texels beyond the cut. The lower half thus runs from 0.5125 to 0.9875.
    const float half = 0.5f / 40;
    image->SetCrop(1.0f, 0.5f, true);
    EXPECT_EQ(image->GetSize(), Vector(40, 20, 0));
    EXPECT_EQ(image->GetQuadSize(), Vector(40, 20, 0));
    ExpectRect(image->GetTextureRect(), half, 0.5f + half, 1.0f - half, 1.0f - half);
    // A new crop replaces the old one and is taken from the full image: the height is 40 * 0.5 =
    // 20, not half of the cropped 20.
    image->SetCrop(0.25f, 0.5f, false);
    EXPECT_EQ(image->GetSize(), Vector(10, 20, 0));
    ExpectRect(image->GetTextureRect(), half, half, 0.25f - half, 0.5f - half);
}

class Scale9Test : public ImageTest {
protected:
    // Parts are found by tag, -20000 for the upper left and then row by row to -19992 for the
    // lower right. The result is null as long as the image has no container.
    CImageWidget* Part(CImageWidget* image, int index) {
        CBaseWidget* container = image->GetScale9Container();
        return container ? dynamic_cast<CImageWidget*>(container->GetChildByTag(-20000 + index, false)) : nullptr;
    }
    // Scale9 is turned on before the size is set, so the size is applied to an image that already
    // has its parts.
    CImageWidget* NinePatch(float width, float height) {
        WriteSolidPng("images/frame.png", 40, 40);
        CImageWidget* image = MakeImage("images/frame.png");
        image->SetScale9(true);
        image->SetSizeF(width, height, 0);
        return image;
    }
};

TEST_F(Scale9Test, WideImageKeepsItsCornersAndStretchesTheEdges) {
    CImageWidget* image = NinePatch(100, 100);
    for (int i = 0; i < 9; ++i) ASSERT_NE(Part(image, i), nullptr) << i;
    // Upper left, upper edge, upper right: 19 + 61 + 20 = 100.
    EXPECT_EQ(Part(image, 0)->GetSize().x, 19.0f);
    // The 40 texels split into 19, 1 and 20, and only the middle one stretches: 100 - 19 - 20 =
    // 61.
    EXPECT_EQ(Part(image, 1)->GetSize().x, 61.0f);
    EXPECT_EQ(Part(image, 1)->GetPosition().x, 19.0f);
    EXPECT_EQ(Part(image, 2)->GetSize().x, 20.0f);
    EXPECT_EQ(Part(image, 6)->GetSize().x, 19.0f);
    EXPECT_EQ(Part(image, 7)->GetSize().x, 61.0f);
    EXPECT_EQ(Part(image, 8)->GetSize().x, 20.0f);
    EXPECT_EQ(Part(image, 0)->GetSize().y + Part(image, 3)->GetSize().y + Part(image, 6)->GetSize().y, 100.0f);
    EXPECT_TRUE(Part(image, 4)->IsVisible());
    EXPECT_EQ(Part(image, 4)->GetSize(), Vector(61, 61, 0));
    EXPECT_EQ(image->GetScale9Container()->GetSize(), Vector(100, 100, 0));
    // The centre shows one texel.
    const QVX::SUVRect c = Part(image, 4)->GetTextureRect();
    EXPECT_NEAR(c.right - c.left, 1.0f / 40, 1e-6f);
    EXPECT_NEAR(c.bottom - c.top, 1.0f / 40, 1e-6f);
    // Each part holds a reference of its own.
    EXPECT_EQ(RefCount("images/frame.png"), 10);
}

TEST_F(Scale9Test, NarrowImageGrowsToTheTextureAndHidesTheHorizontalEdges) {
    CImageWidget* image = NinePatch(100, 100);
    // 30 is less than the texture's 40, so the width is raised to 40. The corners then take 20
    // each, the left ones one more than before, and nothing is left for the upper and lower edges.
    image->SetWidth(30);
    EXPECT_EQ(image->GetSize().x, 40.0f);
    for (int i : {0, 2, 6, 8}) EXPECT_EQ(Part(image, i)->GetSize().x, 20.0f) << i;
    EXPECT_FALSE(Part(image, 1)->IsVisible());
    EXPECT_FALSE(Part(image, 7)->IsVisible());
    EXPECT_TRUE(Part(image, 4)->IsVisible());
    // The centre stays visible and covers 19 to 21, across the seam where the corners meet at 20.
    EXPECT_EQ(Part(image, 4)->GetSize().x, 2.0f);
    EXPECT_EQ(Part(image, 4)->GetPosition().x, 19.0f);
}

TEST_F(Scale9Test, PartsCoverTheImageWhenDrawn) {
    CImageWidget* image = NinePatch(100, 60);
    image->SetHotSpot(0, Vector());
    CBaseWidget* root = Make("root");
    root->SetSizeF(1024, 768, 0);
    root->AddChild(image);
    // The anchor takes effect in UpdateLayout, which therefore has to come before the draw. The
    // root's origin is its centre, so its upper left corner lies at (-512, -384).
    image->SetAnchor(0);
    image->UpdateLayout();
    CRenderState state(&render);
    render.BeginFrame();
    root->DrawTree(state);
    render.EndFrame();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, area = 0;
    size_t quads = 0;
    // One draw call can hold several quads of four vertices. The first and the fourth are opposite
    // corners, enough to give the box of an unrotated quad.
    for (const auto& call : device->GetDrawCalls())
        for (size_t q = 0; q + 3 < call.vertices.size(); q += 4) {
            const auto& a = call.vertices[q];
            const auto& d = call.vertices[q + 3];
            minX = std::min(minX, a.x), maxX = std::max(maxX, d.x);
            minY = std::min(minY, a.y), maxY = std::max(maxY, d.y);
            area += (d.x - a.x) * (d.y - a.y);
            ++quads;
        }
    // Nine quads, no overlap and no gap, over the image's box (its upper left at the canvas's).
    EXPECT_EQ(quads, 9u);
    EXPECT_FLOAT_EQ(minX, -512.0f);
    EXPECT_FLOAT_EQ(maxX, -412.0f);
    EXPECT_FLOAT_EQ(minY, -384.0f);
    EXPECT_FLOAT_EQ(maxY, -324.0f);
    // With the outer bounds already checked, an overlap would push the sum above 6000 and a gap
    // would pull it below.
    EXPECT_FLOAT_EQ(area, 100.0f * 60.0f);
}

TEST_F(Scale9Test, LayoutWithScale9AndTextureAttachesTheContainerOnce) {
    WriteSolidPng("images/frame.png", 40, 40);
    CBaseWidget* root = LoadText(
        "<t><object type='image' name='frame' scale9='1' texture='images/frame.png' width='120' height='50'>"
        "<object type='container' name='inside'/></object></t>");
    auto* frame = dynamic_cast<CImageWidget*>(root->GetChildByName("frame", false));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSize(), Vector(120, 50, 0));
    // The quad follows the widget's size here, not the 40 x 40 texture.
    EXPECT_EQ(frame->GetQuadSize(), Vector(120, 50, 0));
    size_t containers = 0;
    // Each comparison adds 0 or 1, so this counts how often the container is among the children.
    for (CBaseWidget* c : frame->GetChildren()) containers += c == frame->GetScale9Container();
    EXPECT_EQ(containers, 1u);
    ASSERT_EQ(frame->GetChildren().size(), 2u);
    // The container's low layer keeps the parts behind the image's own children.
    EXPECT_EQ(frame->GetChildren()[0], frame->GetScale9Container());
    // Turning scale9 on again does not attach it a second time.
    frame->SetScale9(true);
    EXPECT_EQ(frame->GetChildren().size(), 2u);
}

// With the hot spot at the upper left, a point given to HitTest is also a pixel position in the
// mask.
class AlphaMaskTest : public ImageTest {
protected:
    // A 4 x 4 image, transparent in its upper left 2 x 2 corner, drawn with its upper left at (0, 0).
    CImageWidget* CornerImage() {
        WritePng("images/corner.png", 4, 4, [](int x, int y) { return x < 2 && y < 2 ? kClear : kOpaque; });
        CImageWidget* image = MakeImage("images/corner.png");
        image->SetHotSpot(0, Vector());
        return image;
    }
};

TEST_F(AlphaMaskTest, MissesOnTheTransparentCornerHitsOnTheOpaquePart) {
    CImageWidget* image = CornerImage();
    // Without the mask the whole box counts, including the transparent corner.
    EXPECT_TRUE(image->HitTest(Vector(0.5f, 0.5f)));
    image->SetUseAlphaMask(true);
    ASSERT_TRUE(image->IsUseAlphaMask());
    EXPECT_FALSE(image->HitTest(Vector(0.5f, 0.5f)));
    // The position is cut down to a whole pixel, not rounded: 1.9 belongs to pixel 1, which is
    // clear, and not to the opaque pixel 2.
    EXPECT_FALSE(image->HitTest(Vector(1.9f, 1.9f)));
    EXPECT_TRUE(image->HitTest(Vector(2.5f, 0.5f)));
    EXPECT_TRUE(image->HitTest(Vector(3.5f, 3.5f)));
    image->SetUseAlphaMask(false);
    EXPECT_TRUE(image->HitTest(Vector(0.5f, 0.5f)));
}

TEST_F(AlphaMaskTest, LargerWidgetNeverReadsPastTheMask) {
    CImageWidget* image = CornerImage();
    // The mask keeps the texture's 4 x 4 pixels and points are not scaled down to it. Scaled,
    // (3.5, 3.5) would land on pixel (0, 0) and miss; unscaled it hits pixel (3, 3).
    image->SetSizeF(16, 16, 0);
    image->SetUseAlphaMask(true);
    EXPECT_EQ(image->GetMaskSize().width, 4);
    EXPECT_EQ(image->GetMaskSize().height, 4);
    EXPECT_TRUE(image->HitTest(Vector(3.5f, 3.5f)));
    EXPECT_FALSE(image->HitTest(Vector(10.5f, 12.5f)));
    // x = 4 is the first column past the mask. Without a check of the width, the row by row index
    // 1 * 4 + 4 = 8 would be pixel (0, 2), which is opaque, and the point would hit.
    EXPECT_FALSE(image->HitTest(Vector(4.0f, 1.0f)));
}

TEST_F(AlphaMaskTest, MaskOfTheFirstTextureIsKept) {
    CImageWidget* image = CornerImage();
    image->SetUseAlphaMask(true);
    WriteSolidPng("images/full.png", 4, 4);
    image->SetTexture("images/full.png");
    // The new texture is opaque throughout, so a mask built again here would make the corner hit.
    image->SetUseAlphaMask(true);
    EXPECT_FALSE(image->HitTest(Vector(0.5f, 0.5f)));
}

TEST_F(AlphaMaskTest, AtlasMaskCoversOnlyTheRegion) {
    // A 16 x 16 atlas: the region at (4, 4) is 4 x 4, opaque but for its upper left pixel.
    WritePng("atlases/masks.png", 16, 16, [](int x, int y) {
        // The pixels around the region are opaque on purpose: a mask that began at the atlas's own
        // corner would hit at (0.5, 0.5), where the region's clear pixel has to miss.
        if (x < 4 || y < 4 || x >= 8 || y >= 8) return kOpaque;
        return x == 4 && y == 4 ? kClear : kOpaque;
    });
    AddAtlas("masks", 16,
             "<image id='images/gem.png' x='4' y='4' width='4' height='4' u1='0.25' v1='0.25' u2='0.5' v2='0.5' "
             "ox='0' oy='0' bwidth='4' bheight='4'/>");
    CImageWidget* image = MakeImage("images/gem.png");
    image->SetHotSpot(0, Vector());
    image->SetUseAlphaMask(true);
    EXPECT_EQ(image->GetMaskSize().width, 4);
    EXPECT_FALSE(image->HitTest(Vector(0.5f, 0.5f)));
    EXPECT_TRUE(image->HitTest(Vector(1.5f, 0.5f)));
}

TEST_F(ImageTest, MeshWarpReadsAtMostFourCorners) {
    WriteSolidPng("images/a.png", 8, 8);
    CBaseWidget* root = nullptr;
    const std::string out = CaptureStdout([&] {
        // Six corners are given; the last two are dropped with a message while the first four
        // still apply.
        root = LoadText(
            "<t><object type='image' name='w' texture='images/a.png' mesh_warp='1,2;3,4;5;7,8;9,10;11,12'/></t>");
    });
    EXPECT_NE(out.find("more than four corners"), std::string::npos);
    auto* image = dynamic_cast<CImageWidget*>(root->GetChildByName("w", false));
    ASSERT_NE(image, nullptr);
    const QVX::Vector* c = image->GetMesh().cornerOffsets;
    EXPECT_EQ(c[0], Vector(1, 2, 0));
    EXPECT_EQ(c[1], Vector(3, 4, 0));
    // The third entry has no second number. Its y is 0, and the next corner still starts at 7,8.
    EXPECT_EQ(c[2], Vector(5, 0, 0));
    EXPECT_EQ(c[3], Vector(7, 8, 0));
}

TEST_F(ImageTest, OffscreenImageIsCulledOnscreenImageIsDrawn) {
    WriteSolidPng("images/a.png", 10, 10);
    CImageWidget* image = MakeImage("images/a.png");
    image->SetCullOffscreen(true);
    struct Case {
        Vector position;
        bool drawn;
    };
    // The 1024 x 768 screen reaches 512 and 384 from the origin. At x = 515 the position is
    // already outside, but an image 10 wide centred on it starts at 510 and must still be drawn.
    const Case cases[] = {{{0, 0, 0}, true}, {{600, 0, 0}, false}, {{0, -400, 0}, false}, {{515, 0, 0}, true}};
    for (const Case& c : cases) {
        image->SetPosition(c.position);
        // Clears the previous case's calls, so the count belongs to this draw alone.
        device->ResetRecords();
        CRenderState state(&render);
        render.BeginFrame();
        image->Draw(state);
        render.EndFrame();
        EXPECT_EQ(device->GetDrawCalls().size(), c.drawn ? 1u : 0u) << c.position.x << "," << c.position.y;
    }
}

TEST_F(ImageTest, EffectWrapsOnlyThisImage) {
    WriteSolidPng("images/a.png", 10, 10);
    CImageWidget* image = MakeImage("images/a.png");
    const QVX::platform::ProgramHandle effect = render.CreateEffect("v", "f");
    // 0 is also the program of a draw without an effect, so a zero handle would make the checks
    // below prove nothing.
    ASSERT_NE(effect, 0u);
    image->SetEffect(effect);
    // Both images share one texture, so only the effect keeps them apart. Two draw calls show that
    // they were not joined, and program 0 on the second shows that the effect ended with the
    // first.
    CImageWidget* plain = MakeImage("images/a.png");
    CRenderState state(&render);
    render.BeginFrame();
    image->Draw(state);
    plain->Draw(state);
    render.EndFrame();
    ASSERT_EQ(device->GetDrawCalls().size(), 2u);
    EXPECT_EQ(device->GetDrawCalls()[0].program, effect);
    EXPECT_EQ(device->GetDrawCalls()[1].program, 0u);
}

TEST_F(ImageTest, WrapFlagSwitchesTheAddressingOfItsOwnDraw) {
    WriteSolidPng("images/a.png", 10, 10);
    CImageWidget* tiled = MakeImage("images/a.png");
    tiled->SetWrap(true);
    // This image has the same texture and comes right after the tiled one, so a wrap flag left on
    // would show in its draw call.
    CImageWidget* plain = MakeImage("images/a.png");
    CRenderState state(&render);
    render.BeginFrame();
    tiled->Draw(state);
    plain->Draw(state);
    render.EndFrame();
    ASSERT_EQ(device->GetDrawCalls().size(), 2u);
    EXPECT_TRUE(device->GetDrawCalls()[0].wrap);
    EXPECT_FALSE(device->GetDrawCalls()[1].wrap);
}

TEST_F(ImageTest, FactoryMakesImagesFromLayouts) {
    WriteSolidPng("images/a.png", 12, 6);
    CBaseWidget* root = LoadText("<t><object type='image' name='i' texture='images/a.png' x='3'/></t>");
    auto* image = dynamic_cast<CImageWidget*>(root->GetChildByName("i", false));
    ASSERT_NE(image, nullptr);
    // The texture sets the size after the layout's own width and height.
    EXPECT_EQ(image->GetSize(), Vector(12, 6, 0));
    EXPECT_EQ(image->GetPosition().x, 3.0f);
}

// A plain image is one widget; the nine-patch parts and their container come with the first ask.
TEST_F(Scale9Test, PlainImageHasNoContainerUntilAScale9LookIsAsked) {
    WriteSolidPng("images/frame.png", 40, 40);
    // Other widgets may already be alive, so the test compares with the count at this point.
    const size_t before = CWidgetRegistry::GetInstance().GetLiveCount();
    CImageWidget* image = MakeImage("images/frame.png");
    EXPECT_EQ(CWidgetRegistry::GetInstance().GetLiveCount(), before + 1);
    // Turning the look off on an image that never had it must not create the parts.
    image->SetScale9(false);
    EXPECT_EQ(image->GetScale9Container(), nullptr);
    EXPECT_TRUE(image->GetChildren().empty());

    image->SetScale9(true);
    ASSERT_NE(image->GetScale9Container(), nullptr);
    EXPECT_EQ(image->GetScale9Container()->GetParent(), image);
    for (int i = 0; i < 9; ++i) EXPECT_NE(Part(image, i), nullptr) << i;
    // The image, its container and nine parts make eleven.
    EXPECT_EQ(CWidgetRegistry::GetInstance().GetLiveCount(), before + 11);
    image->SetScale9(false);
    // The container is hidden, not removed, when the look is turned off.
    EXPECT_FALSE(image->GetScale9Container()->IsVisible());
}

// The quad's corners are the local box through the local matrix and then the parent's, to the
// last bit, whatever mix of setters moved the image and whether it or only its parent changed.
TEST_F(ImageTest, QuadIsTheBoxThroughTheLocalAndParentMatrices) {
    WriteSolidPng("images/a.png", 10, 8);
    struct Case {
        float degrees, scaleX, scaleY;
        int32_t hotSpot;
        Vector position;
        QVX::Matrix3 parent;
    };
    // A rotation, as 0.8 and 0.6 squared add up to 1, with a shift in the last two elements. The
    // second matrix scales the axes by 1.5 and 0.75, so the order in which matrices are combined
    // matters.
    QVX::Matrix3 turned;
    turned.m[0] = 0.8f, turned.m[1] = 0.6f, turned.m[2] = -0.6f, turned.m[3] = 0.8f, turned.m[4] = 7.5f,
    turned.m[5] = -3.25f;
    QVX::Matrix3 stretched;
    stretched.m[0] = 1.5f, stretched.m[3] = 0.75f, stretched.m[4] = -20.0f, stretched.m[5] = 11.0f;
    // The cases mix hot spots, angles, uneven scales and negative scales, which mirror the quad.
    const Case cases[] = {
        {0, 1, 1, QVX::HS_UL, {0, 0, 0}, QVX::Matrix3()},
        {30, 1, 1, QVX::HS_MID, {12.3f, -4.7f, 0}, turned},
        {271.5f, 2, 0.5f, QVX::HS_DR, {-100, 33.3f, 0}, stretched},
        {45, -1, 1, QVX::HS_MID, {5, 5, 0}, turned},
        {0, 1.25f, -2, QVX::HS_UR, {-7, 9, 0}, stretched},
    };
    // One image serves all cases, so anything it remembers from the case before would show up as
    // wrong corners.
    CImageWidget* image = MakeImage("images/a.png");
    for (const Case& c : cases) {
        image->SetHotSpot(c.hotSpot, Vector());
        image->SetPosition(c.position);
        image->SetRotation(c.degrees);
        image->SetScaleF(c.scaleX, c.scaleY, 1);
        // Drawn first under another parent matrix, then under the case's with the image untouched.
        for (const QVX::Matrix3* top : {static_cast<const QVX::Matrix3*>(&turned), &c.parent}) {
            // Only the last draw is left for the comparison, the one under the case's own parent
            // matrix.
            device->ResetRecords();
            CRenderState state(&render);
            state.LoadMatrix(*top);
            render.BeginFrame();
            image->Draw(state);
            render.EndFrame();
        }
        QVX::Matrix3 world;
        world.SetFromTransform(image->GetTransform(), true);
        // Floating point results depend on the order of the steps, so the expected corners use the
        // same one, local first and then parent; a different grouping could change the last bit.
        world.Multiply(c.parent);
        std::vector<std::pair<float, float>> expected, drawn;
        for (const auto& corner : {std::pair{0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, 8.0f}, {10.0f, 8.0f}}) {
            const Vector p = world.TransformPoint(Vector(corner.first, corner.second));
            expected.emplace_back(p.x, p.y);
        }
        ASSERT_EQ(device->GetDrawCalls().size(), 1u) << c.degrees;
        for (const auto& v : device->GetDrawCalls()[0].vertices) drawn.emplace_back(v.x, v.y);
        // Both lists are sorted because the order of the vertices is not what is tested here.
        std::sort(expected.begin(), expected.end());
        std::sort(drawn.begin(), drawn.end());
        // Comparing the pairs is exact, with no tolerance, which is what equal to the last bit
        // calls for.
        EXPECT_EQ(drawn, expected) << "angle " << c.degrees << ", scale " << c.scaleX << " x " << c.scaleY;
    }
}

// A walk handed no renderer draws nothing, and says so once rather than every frame.
TEST_F(ImageTest, ImageDrawnWithoutARendererIsReportedOnce) {
    WriteSolidPng("images/lost.png", 8, 8);
    CImageWidget* image = MakeImage("images/lost.png");
    const std::string out = CaptureStdout([&] {
        for (int frame = 0; frame < 3; ++frame) {
            // This state is built without a renderer. The frame around it is still begun and
            // ended, so the empty draw list comes from the state and not from a frame that never
            // ran.
            CRenderState state;
            render.BeginFrame();
            image->DrawTree(state);
            render.EndFrame();
        }
    });
    EXPECT_TRUE(device->GetDrawCalls().empty());
    const std::string report = "no renderer: image 'images/lost.png' not drawn\n";
    ASSERT_NE(out.find(report), std::string::npos) << out;
    // The second search starts one character after the first match. Finding nothing means one
    // report for three frames.
    EXPECT_EQ(out.find(report, out.find(report) + 1), std::string::npos) << out;
}

}  // namespace
