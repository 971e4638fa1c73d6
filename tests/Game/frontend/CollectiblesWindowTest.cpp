// The collectibles window over the sample layout: four pages of twelve pictures, labelled 1 to 45
// and again from 1, only the shown page's pictures loaded.
#include "frontend/CollectiblesWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "FrontEndWindowTestSupport.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

namespace front_end_test {
namespace {

using QVX::stratum::ui::CButtonWidget;
using QVX::stratum::ui::CImageWidget;

class CollectiblesWindowTest : public FrontEndWindowTest {
protected:
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        window = CCollectiblesWindow::GetInstance();
        scenes->GetRoot()->AddChild(window);
        window->Show();
        Run(0.3f);
    }
    void TearDown() override {
        CCollectiblesWindow::ReleaseShared();
        FrontEndWindowTest::TearDown();
    }
    CBaseWidget* Arrow(int tag) { return window->GetChildByTag(tag, true); }
    static bool Disabled(CBaseWidget* widget) {
        auto* button = dynamic_cast<CButtonWidget*>(widget);
        return button && button->GetCurrentImage() && button->GetCurrentImage() == button->GetDisabledImage();
    }
    // The label of the item at the index (from 0) of the page.
    std::u16string Label(int page, size_t index) {
        return TextOf(window->GetPageWidget(page)->GetChildren().at(index), CCollectiblesWindow::kLabelTag);
    }
    // How many of the page's pictures hold a texture.
    int Loaded(int page) {
        int n = 0;
        for (CBaseWidget* item : window->GetPageWidget(page)->GetChildren())
            n += dynamic_cast<CImageWidget*>(item)->GetTextureResource() != nullptr;
        return n;
    }

    CCollectiblesWindow* window = nullptr;
};

TEST_F(CollectiblesWindowTest, TheCounterStartsAtOneOfNAndTheArrowsNeverLeaveThePages) {
    ASSERT_EQ(window->GetPageCount(), 4);
    EXPECT_EQ(TextOf(window, CCollectiblesWindow::kCounterTag), u"1/4");
    EXPECT_TRUE(Disabled(Arrow(CCollectiblesWindow::kPrevTag)));
    EXPECT_FALSE(Disabled(Arrow(CCollectiblesWindow::kNextTag)));
    // A click on the disabled arrow is event 101: nothing moves.
    Click(Arrow(CCollectiblesWindow::kPrevTag));
    EXPECT_EQ(window->GetPage(), 1);

    for (int i = 0; i < 3; ++i) Click(Arrow(CCollectiblesWindow::kNextTag));
    EXPECT_EQ(TextOf(window, CCollectiblesWindow::kCounterTag), u"4/4");
    EXPECT_TRUE(Disabled(Arrow(CCollectiblesWindow::kNextTag)));
    EXPECT_FALSE(Disabled(Arrow(CCollectiblesWindow::kPrevTag)));
    Click(Arrow(CCollectiblesWindow::kNextTag));
    window->OnNextPage(Arrow(CCollectiblesWindow::kNextTag), QVX::stratum::ui::ButtonEvent_Clicked);
    EXPECT_EQ(window->GetPage(), 4);
    EXPECT_TRUE(window->GetPageWidget(4)->IsVisible());
    // Only a click moves: another event on an enabled arrow does not.
    window->OnPrevPage(Arrow(CCollectiblesWindow::kPrevTag), QVX::stratum::ui::ButtonEvent_ClickedDisabled);
    EXPECT_EQ(window->GetPage(), 4);
    Click(Arrow(CCollectiblesWindow::kPrevTag));
    EXPECT_EQ(TextOf(window, CCollectiblesWindow::kCounterTag), u"3/4");
    EXPECT_FALSE(window->GetPageWidget(4)->IsVisible());
    EXPECT_FALSE(Disabled(Arrow(CCollectiblesWindow::kNextTag)));
}

TEST_F(CollectiblesWindowTest, LabelsCountAcrossPagesAndStartAgainAfterFortyFive) {
    EXPECT_EQ(Label(1, 0), u"No. 1");
    EXPECT_EQ(Label(2, 0), u"No. 13");
    EXPECT_EQ(Label(4, 8), u"No. 45");
    EXPECT_EQ(Label(4, 9), u"No. 1");
    EXPECT_EQ(Label(4, 11), u"No. 3");
}

TEST_F(CollectiblesWindowTest, OnlyTheShownPagesPicturesAreHeld) {
    EXPECT_EQ(Loaded(1), 12);
    EXPECT_EQ(Loaded(2), 0);
    EXPECT_EQ(dynamic_cast<CImageWidget*>(window->GetPageWidget(1)->GetChildren()[0])->GetTexturePath(),
              "images/lux/collectibles/item_1.png");
    const size_t cached = SRunFiles::Get().cache.GetCount();
    for (int i = 0; i < 3; ++i) Click(Arrow(CCollectiblesWindow::kNextTag));
    EXPECT_EQ(Loaded(1), 0);
    EXPECT_EQ(Loaded(3), 0);
    EXPECT_EQ(Loaded(4), 12);
    // Each page's twelve pictures went out of the cache as the next twelve came in.
    EXPECT_EQ(SRunFiles::Get().cache.GetCount(), cached);
}

}  // namespace
}  // namespace front_end_test
