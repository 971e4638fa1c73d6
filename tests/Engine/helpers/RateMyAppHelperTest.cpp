/*
 * Checks when the rating prompt asks, how its two answers change that, and which links it hands
 * on. The fixture loads the sample game's strings and fonts and installs an application as the
 * global one; a test then makes a prompt, clicks through OnRate or OnLater, and asks through AskAt
 * with a chosen play time. Answers go to the temporary save folder, so a second prompt in the same
 * test behaves like one made after a restart. Links given to the fake opener collect in a list and
 * nothing is launched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../ui/WidgetTestSupport.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "helpers/RateMyAppHelper.h"
#include "ui/ButtonWidget.h"

namespace widget_test {
namespace {

using QVX::stratum::helpers::CRateMyAppHelper;
using QVX::stratum::ui::ButtonEvent_Clicked;
using QVX::stratum::ui::ButtonEvent_ClickedDisabled;
using QVX::stratum::ui::CButtonWidget;

// The prompt over the sample game's files, an application whose save folder is a fresh
// temporary XDG_DATA_HOME, and a fake opener in place of the desktop's.
class RateTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        strings.Init(&cache, &fs, &config);
        strings.Load("xml/strings.xml");
        fonts.Init(&cache);
        fonts.LoadFonts("xml/fonts.xml");
        services.cache = &cache;
        services.files = &fs;
        services.strings = &strings;
        services.fonts = &fonts;
        services.textures = &textures;
        app = std::make_unique<QVX::CGameApplication>();
        app->GetPlayers().SetSaveFolder("Co", "Prod", "");
        app->GetConfigStore().SetString("rate_link", "https://morvane.example/rate");
        // The global is a plain pointer to an object the fixture owns, so TearDown has to clear it
        // before the application is deleted.
        QVX::g_pApplication = app.get();
    }
    void TearDown() override {
        // The base clean-up comes first because it deletes the prompts, which should go while the
        // application and the managers they were built with still exist.
        WidgetTest::TearDown();
        QVX::g_pApplication = nullptr;
        app.reset();
        cache.ReleaseUnused();
    }
    // A prompt as a new run makes it: the answers read from the save folder.
    CRateMyAppHelper* Prompt() {
        CRateMyAppHelper* p = CRateMyAppHelper::Create();
        // Remembered before the flag is cleared below, so that a test can still check what Create
        // had set.
        madePersistent = p->IsPersistent();
        // The registry would keep it for ever; the fixture's clean-up deletes it.
        p->SetPersistent(false);
        made.push_back(p);
        p->SetLinkOpener([this](const std::string& link) {
            opened.push_back(link);
            return true;
        });
        return p;
    }
    // Asking is not a pure query: a yes sets the play time back to zero. The time is therefore set
    // anew before each question.
    bool AskAt(CRateMyAppHelper* p, double seconds) {
        app->SetPlayTime(seconds);
        return p->ShouldShow();
    }
    // Gives null both when no child has the tag and when the child is not a button, so callers
    // check the result before using it.
    CButtonWidget* Button(CRateMyAppHelper* p, int tag) { return dynamic_cast<CButtonWidget*>(p->GetChildByTag(tag, true)); }

    // Declaration order matters from here on. The variable needs the folder's path and is restored
    // before the folder goes, and the cache is built on the file system and the textures declared
    // above it.
    TempDir dir;
    ScopedEnv data {"XDG_DATA_HOME", (dir.Path() / "data").string()};
    QVX::CFileSystem fs {nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    QVX::CResourceManager cache {fs, &textures};
    QVX::CValuesStore config;
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    std::unique_ptr<QVX::CGameApplication> app;
    std::vector<std::string> opened;
    bool madePersistent = false;
};

// The limit is inclusive: 1799 s is refused and leaves the play time alone, 1800 s is accepted and
// restarts it from zero.
TEST_F(RateTest, FirstAskAfterHalfAnHourRestartsThePlayTime) {
    CRateMyAppHelper* p = Prompt();
    EXPECT_FALSE(AskAt(p, 1799.0));
    EXPECT_DOUBLE_EQ(app->GetPlayTime(), 1799.0);
    EXPECT_TRUE(AskAt(p, 1800.0));
    EXPECT_DOUBLE_EQ(app->GetPlayTime(), 0.0);
}

// One Later moves the limit from 1800 s to 3600 s, so the time that would have been enough before
// is now refused.
TEST_F(RateTest, AfterOneLaterTheNextAskIsAnHourLater) {
    CRateMyAppHelper* p = Prompt();
    p->OnLater(ButtonEvent_Clicked);
    EXPECT_FALSE(AskAt(p, 1800.0));
    EXPECT_FALSE(AskAt(p, 3599.0));
    EXPECT_TRUE(AskAt(p, 3600.0));
}

struct FinalAnswer {
    const char* name;
    std::vector<int> clicks;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then print the case's name instead of its raw bytes.
void PrintTo(const FinalAnswer& c, std::ostream* os) { *os << c.name; }

class RateFinalTest : public RateTest, public testing::WithParamInterface<FinalAnswer> {};

// The answers are in the save folder: a new run's prompt never asks again.
TEST_P(RateFinalTest, NeverAsksAgainAlsoAfterARestart) {
    CRateMyAppHelper* first = Prompt();
    // Any tag other than the rate tag counts as Later, so the list 101, 100 means Later and then
    // Rate.
    for (int tag : GetParam().clicks) {
        if (tag == CRateMyAppHelper::kRateTag) first->OnRate(ButtonEvent_Clicked);
        else first->OnLater(ButtonEvent_Clicked);
    }
    EXPECT_FALSE(AskAt(first, 100000.0));
    CRateMyAppHelper* restarted = Prompt();
    EXPECT_FALSE(AskAt(restarted, 100000.0));
    // Still 100000 because neither prompt said yes; a yes would have reset it to zero.
    EXPECT_DOUBLE_EQ(app->GetPlayTime(), 100000.0);
}

// The lambda turns the case names into parts of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, RateFinalTest,
                         testing::Values(FinalAnswer {"LaterTwice", {101, 101}}, FinalAnswer {"RateOnce", {100}},
                                         FinalAnswer {"LaterThenRate", {101, 100}}),
                         [](const testing::TestParamInfo<FinalAnswer>& i) { return i.param.name; });

// The click is ignored at three levels: no link is opened, no answer is kept in memory, and a new
// prompt reading the save folder still asks at the first limit of 1800 s.
TEST_F(RateTest, AClickWhileDisabledChangesNothing) {
    CRateMyAppHelper* p = Prompt();
    p->OnRate(ButtonEvent_ClickedDisabled);
    p->OnLater(ButtonEvent_ClickedDisabled);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(p->GetAnswers().Bools().empty());
    EXPECT_TRUE(AskAt(Prompt(), 1800.0));
}

TEST_F(RateTest, RateHandsTheConfiguredLinkToTheOpener) {
    CRateMyAppHelper* p = Prompt();
    // Shown first, so that the final check proves the click closed the window rather than that it
    // was never open.
    p->Show();
    p->OnRate(ButtonEvent_Clicked);
    EXPECT_EQ(opened, (std::vector<std::string> {"https://morvane.example/rate"}));
    EXPECT_FALSE(p->IsShown());
}

// The link is read from a file a user can edit: only http and https reach the opener.
TEST_F(RateTest, ALinkThatIsNotWebIsNeverOpened) {
    // A web scheme alone is not enough: the third link starts with https but contains a space, and
    // it is refused as well. A refusal is reported on standard output, which is why the click is
    // captured.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a b", ""}) {
        app->GetConfigStore().SetString("rate_link", link);
        CRateMyAppHelper* p = Prompt();
        testing::internal::CaptureStdout();
        p->OnRate(ButtonEvent_Clicked);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("not opened"), std::string::npos) << link;
    }
    EXPECT_TRUE(opened.empty());
}

// The sample layout's two buttons are wired: their clicks reach the prompt.
TEST_F(RateTest, SampleLayoutWiresTagsOneHundredAndOneHundredOne) {
    CRateMyAppHelper* p = Prompt();
    CButtonWidget* rate = Button(p, CRateMyAppHelper::kRateTag);
    CButtonWidget* later = Button(p, CRateMyAppHelper::kLaterTag);
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(madePersistent);
    // Calling the button's own callback proves the wiring, which calling OnLater directly would
    // not. The refusal at 1800 s then shows that the answer arrived.
    later->GetCallback()(later, ButtonEvent_Clicked);
    EXPECT_FALSE(AskAt(p, 1800.0));
    rate->GetCallback()(rate, ButtonEvent_Clicked);
    EXPECT_EQ(opened.size(), 1u);
}

// Init again builds the same window, not a second copy of it.
TEST_F(RateTest, InitAgainReplacesTheChildren) {
    CRateMyAppHelper* p = Prompt();
    const size_t children = p->GetChildren().size();
    p->Init();
    // The flag is cleared again after Init, as the fixture's clean-up must still be able to delete
    // the window. A frame then runs before the count, so that children replaced by Init are not
    // counted along with the new ones.
    p->SetPersistent(false);
    WidgetTest::Frame(p, 0.0f);
    EXPECT_EQ(p->GetChildren().size(), children);
}

}  // namespace
}  // namespace widget_test
