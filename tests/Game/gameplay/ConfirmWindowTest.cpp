// The shared dialog on the sample game's layout, headless: the program's scenes manager holds
// it over everything, the pointer and Escape close it, and the callback of the way it closed
// runs once it has finished hiding.
#include "gameplay/ConfirmWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "GLDrawing.h"
#include "RecordingSounds.h"
#include "WindowTestServices.h"
#include "WidgetPointer.h"
#include "core/BasePlayer.h"
#include "core/EditionMap.h"
#include "core/EngineServices.h"
#include "core/FakeTimeManager.h"
#include "core/FontManager.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/RenderState.h"
#include "frontend/ProgramEntry.h"
#include "frontend/SampleScene.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "platform/RecordingRenderDevice.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"

using QVX::Vector;
using QVX::stratum::managers::CScenesManager;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CTextWidget;

namespace {

constexpr int kEscape = QVX::stratum::ui::CWindowWidget::kEscapeKey;

class ConfirmWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadSampleStrings(strings));
        gl.textures.LoadAtlases(gl.fs, gl.cache, "atlases");
        fonts.Init(&gl.cache);
        fonts.LoadFonts("xml/fonts.xml");
        gl.Fill(services);
        UseRecordingRender(device, render);
        InstallWindowServices(services, render, editions, fonts, strings, sounds, app, canvas);
        app.GetPlayers().SetPlayers({}, std::make_unique<QVX::CBasePlayer>());

        // The program's own manager: the raised dialog goes to its root.
        CScenesManager& manager = CScenesManager::GetInstance();
        manager.SetSystemCursorOutput(nullptr);
        manager.Init();
        scenes = &manager;
        dialog = CConfirmWindow::Create();
    }
    void TearDown() override {
        if (dialog->GetParent()) dialog->GetParent()->RemoveChild(dialog);
        dialog->SetPersistent(false);
        dialog->Destroy();
        // The manager and the shared dialog outlive the test: later tests of the run meet
        // neither this test's scenes nor a dialog built on its cache.
        CConfirmWindow::ReleaseShared();
        for (const std::string& name : registered) scenes->RegisterScene(name, nullptr);
        scenes->SetScene(nullptr);
        Run(0.1f);
        gl.cache.ReleaseUnused();
        QVX::SEngineServices::Install(nullptr);
        QVX::g_pApplication = nullptr;
    }

    // The program's scenes, on the program's manager, given up again at the end.
    void RegisterProgramScenes() {
        RegisterScenes(
            [this](const std::string& name, CScenesManager::SceneCreator creator) {
                registered.push_back(name);
                scenes->RegisterScene(name, std::move(creator));
            },
            [this](const std::string& name) { scenes->ChangeScene(name); });
    }

    void Frame(float dt = 0.02f) {
        scenes->Update(dt);
        QVX::CRenderState state(&render);
        scenes->Draw(state);
        scenes->AfterDraw();
        CWidgetRegistry::GetInstance().Flush();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) Frame();
    }
    // A press and release at the widget's middle, through the manager as the pointer comes.
    void Click(CBaseWidget* widget) { ClickMiddle(*scenes, widget); }
    void ClickTag(int tag) { Click(dialog->GetChildByTag(tag, true)); }
    // A question or message with the title given, not yet shown.
    void Ask(int mode, CConfirmWindow::Callback first, CConfirmWindow::Callback second,
             const std::u16string& title = u"Title") {
        dialog->SetButtons(mode, std::move(first), std::move(second));
        dialog->SetTextsFitted(title, u"Message");
    }
    // Where the root draws the widget among its children; -1 when it is not one.
    long IndexOnRoot(const CBaseWidget* widget) const {
        const auto& children = scenes->GetRoot()->GetChildren();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] == widget) return long(i);
        return -1;
    }
    CTextWidget* Text(int tag) { return dynamic_cast<CTextWidget*>(dialog->GetChildByTag(tag, true)); }
    std::u16string Title() { return Text(CConfirmWindow::kTitleTag)->GetText(); }
    // Shown and fully grown, so its buttons take the pointer.
    void ShowAndSettle() {
        dialog->ShowRaised();
        Run(0.3f);
    }
    CConfirmWindow::Callback Note(const std::string& what) {
        return [this, what] { ran.push_back(what); };
    }

    GLDrawing<> gl;
    std::shared_ptr<QVX::platform::CRecordingRenderDevice> device;
    QVX::CRender render;
    QVX::CEditionMap editions;
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    RecordingSounds sounds;
    Vector canvas{1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices services;
    QVX::CGameApplication app;
    CScenesManager* scenes = nullptr;
    CConfirmWindow* dialog = nullptr;
    std::vector<std::string> registered;
    std::vector<std::string> ran;
};

// How the dialog was closed, and which of the two callbacks that runs.
struct SCloseCase {
    const char* name;
    int mode;
    int tag;  // the button clicked; -1 for Escape
    const char* runs;  // "first", "second" or "" for none
};

void PrintTo(const SCloseCase& c, std::ostream* os) { *os << c.name; }

class ConfirmWindowCloseTest : public ConfirmWindowTest, public ::testing::WithParamInterface<SCloseCase> {};

TEST_P(ConfirmWindowCloseTest, TheWayOfClosingPicksTheCallbackAfterTheHide) {
    const SCloseCase& c = GetParam();
    Ask(c.mode, Note("first"), Note("second"));
    ShowAndSettle();
    ASSERT_EQ(dialog->GetParent(), scenes->GetRoot());
    // Only the mode's buttons are there to press.
    for (int tag : {CConfirmWindow::kOkTag, CConfirmWindow::kYesTag, CConfirmWindow::kNoTag}) {
        const bool wanted = c.mode == 0 ? tag == CConfirmWindow::kOkTag : tag != CConfirmWindow::kOkTag;
        CBaseWidget* button = dialog->GetChildByTag(tag, true);
        EXPECT_EQ(button->IsVisible(), wanted) << tag;
        EXPECT_EQ(dialog->GetChildByTag(tag + 200, true)->IsVisible(), wanted) << tag + 200;
    }
    if (c.tag < 0)
        scenes->OnKeyUp(kEscape);
    else
        ClickTag(c.tag);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(ran.empty()) << "nothing runs before the hide has ended";
    Run(0.3f);
    const std::vector<std::string> expected = *c.runs ? std::vector<std::string>{c.runs} : std::vector<std::string>{};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_EQ(dialog->GetPressedTag(), -1);
}

INSTANTIATE_TEST_SUITE_P(Closes, ConfirmWindowCloseTest,
                         ::testing::Values(SCloseCase{"MessageOk", 0, 100, "first"},
                                           SCloseCase{"MessageEscape", 0, -1, "second"},
                                           SCloseCase{"QuestionYes", 1, 101, "first"},
                                           SCloseCase{"QuestionNo", 1, 102, "second"},
                                           SCloseCase{"QuestionEscape", 1, -1, "second"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfirmWindowTest, AMessageWithoutCallbacksClosesAndRunsNothing) {
    dialog->SetButtons(0, nullptr, nullptr);
    dialog->SetTexts("common_ok", "common_ok");
    ShowAndSettle();
    ClickTag(CConfirmWindow::kOkTag);
    Run(0.3f);
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_FALSE(dialog->IsBusy());
}

TEST_F(ConfirmWindowTest, TextsComeFromTheStringTableAndAWideMessageShrinksToTheBox) {
    dialog->SetTexts("sample_question_title", "sample_question_text");
    EXPECT_EQ(Title(), u"A question");
    CTextWidget* text = Text(CConfirmWindow::kTextTag);
    EXPECT_EQ(text->GetText(), u"Do you like the sample scene?");
    EXPECT_FLOAT_EQ(text->GetScale().x, 0.9f);

    const float box = dialog->GetChildByTag(CConfirmWindow::kBoxTag, true)->GetSize().x;
    ASSERT_GT(box, 0.0f);
    dialog->SetTextsFitted(u"Title", u"Short");
    ASSERT_LT(text->GetSize().x, box);
    EXPECT_EQ(text->GetScale(), Vector(0.9f, 0.9f, 0.9f));

    const std::u16string wide(80, u'W');
    dialog->SetTextsFitted(u"Title", wide);
    const float width = text->GetSize().x;
    ASSERT_GT(width, box);
    const float s = 0.8f * box / width;
    EXPECT_FLOAT_EQ(text->GetScale().x, s);
    EXPECT_FLOAT_EQ(text->GetScale().y, s);
    EXPECT_FLOAT_EQ(text->GetScale().z, s);

    // A text exactly as wide as the box still fits.
    dialog->SetTextsFitted(u"Title", u"Short");
    dialog->GetChildByTag(CConfirmWindow::kBoxTag, true)->SetWidth(text->GetSize().x);
    dialog->SetTextsFitted(u"Title", u"Short");
    EXPECT_FLOAT_EQ(text->GetScale().x, 0.9f);
}

TEST_F(ConfirmWindowTest, RaisedOverEverythingOnTheRoot) {
    CBaseWidget* top = CBaseWidget::Create();
    top->SetLayer(100000);
    scenes->GetRoot()->AddChild(top);
    Ask(0, nullptr, nullptr);
    ShowAndSettle();
    EXPECT_EQ(dialog->GetLayer(), CConfirmWindow::kRaisedLayer);
    EXPECT_GT(IndexOnRoot(dialog), IndexOnRoot(top));
    scenes->GetRoot()->RemoveChild(top);
    top->Destroy();
}

// A close through a button or Escape clears both callbacks: showing the dialog again without
// new buttons must not fire the earlier use's second callback, which may belong to a caller gone.
TEST_F(ConfirmWindowTest, TwoUsesInARowShareNoCallback) {
    Ask(1, Note("first use yes"), Note("first use no"));
    ShowAndSettle();
    ClickTag(CConfirmWindow::kYesTag);
    Run(0.3f);
    ASSERT_EQ(ran, std::vector<std::string>{"first use yes"});

    Ask(0, nullptr, Note("second use closed"));
    ShowAndSettle();
    ClickTag(CConfirmWindow::kOkTag);
    Run(0.3f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first use yes"})) << "OK of the second use has no callback";

    ShowAndSettle();
    scenes->OnKeyUp(kEscape);
    Run(0.3f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first use yes"})) << "a stale callback fired";
    EXPECT_EQ(dialog->GetParent(), nullptr);
}

TEST_F(ConfirmWindowTest, ACallbackMayShowTheDialogAgain) {
    Ask(1, [this] {
        ran.push_back("yes");
        Ask(0, Note("follow-up ok"), nullptr, u"Follow-up");
        dialog->ShowRaised();
    }, Note("no"));
    ShowAndSettle();
    ClickTag(CConfirmWindow::kYesTag);
    Run(0.3f);
    EXPECT_EQ(ran, std::vector<std::string>{"yes"});
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetParent(), scenes->GetRoot()) << "the follow-up stays attached";
    EXPECT_EQ(dialog->GetMode(), 0);
    EXPECT_EQ(Title(), u"Follow-up");

    ClickTag(CConfirmWindow::kOkTag);
    Run(0.3f);
    EXPECT_EQ(ran, (std::vector<std::string>{"yes", "follow-up ok"}));
    EXPECT_EQ(dialog->GetParent(), nullptr);
}

// A second question asked while one is on screen, or still hiding, waits for the first to close
// instead of taking over its buttons and callbacks.
TEST_F(ConfirmWindowTest, ARequestWhileBusyWaitsItsTurn) {
    for (bool duringHide : {false, true}) {
        SCOPED_TRACE(duringHide ? "asked while hiding" : "asked while shown");
        ran.clear();
        Ask(1, Note("first yes"), Note("first no"), u"First");
        ShowAndSettle();
        if (duringHide) {
            ClickTag(CConfirmWindow::kYesTag);
            Frame();
            ASSERT_TRUE(dialog->IsBusy());
        }
        Ask(0, Note("second ok"), Note("second closed"), u"Second");
        dialog->ShowRaised();
        EXPECT_EQ(dialog->GetWaitingCount(), 1u);
        EXPECT_EQ(Title(), u"First");
        if (!duringHide) {
            EXPECT_EQ(dialog->GetMode(), 1);
            Run(0.3f);
            ClickTag(CConfirmWindow::kYesTag);
        }
        Run(0.3f);
        EXPECT_EQ(ran, std::vector<std::string>{"first yes"});
        // Now the waiting message is on screen.
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->GetParent(), scenes->GetRoot());
        EXPECT_EQ(dialog->GetMode(), 0);
        EXPECT_EQ(Title(), u"Second");
        EXPECT_EQ(dialog->GetWaitingCount(), 0u);
        Run(0.3f);
        scenes->OnKeyUp(kEscape);
        Run(0.3f);
        EXPECT_EQ(ran, (std::vector<std::string>{"first yes", "second closed"}));
        EXPECT_EQ(dialog->GetParent(), nullptr);
    }
}

// Shown inside a screen, the dialog is that screen's child; a question that waited for a
// screen which has gone meanwhile is dropped instead of attaching to freed memory.
TEST_F(ConfirmWindowTest, AWaitingQuestionOfAScreenThatWentIsDropped) {
    CBaseWidget* asking = CBaseWidget::Create();
    CBaseWidget* leaving = CBaseWidget::Create();
    for (CBaseWidget* screen : {asking, leaving}) {
        screen->SetUpdatable(true);
        screen->SetCatchTouch(true);
        screen->SetCatchKeyboard(true);
        screen->SetSize(canvas);
        scenes->GetRoot()->AddChild(screen);
    }
    Ask(1, Note("yes"), Note("no"), u"Asking");
    dialog->ShowIn(asking);
    Run(0.3f);
    ASSERT_EQ(dialog->GetParent(), asking);
    ASSERT_TRUE(dialog->IsShown());

    Ask(0, Note("gone ok"), Note("gone closed"), u"Leaving");
    dialog->ShowIn(leaving);
    scenes->GetRoot()->RemoveChild(leaving);
    leaving->Destroy();
    Frame();
    ASSERT_FALSE(CWidgetRegistry::GetInstance().IsLive(leaving));

    ClickTag(CConfirmWindow::kNoTag);
    Run(0.3f);
    EXPECT_EQ(ran, std::vector<std::string>{"no"});
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetWaitingCount(), 0u);
    scenes->GetRoot()->RemoveChild(asking);
    asking->Destroy();
}

// The sample scene's question button asks through the shared dialog, over the scene.
TEST_F(ConfirmWindowTest, TheSampleSceneAsksItsQuestionOverItself) {
    RegisterProgramScenes();
    scenes->ChangeScene(CSampleScene::kSceneName);
    auto* scene = dynamic_cast<CSampleScene*>(scenes->GetScene());
    ASSERT_NE(scene, nullptr);
    Run(0.1f);
    Click(scene->GetChildByName(CSampleScene::kAskButtonName, true));
    Run(0.3f);
    CConfirmWindow* shared = CConfirmWindow::GetShared();
    EXPECT_TRUE(shared->IsShown());
    EXPECT_EQ(shared->GetMode(), 1);
    ASSERT_EQ(shared->GetParent(), scenes->GetRoot());
    EXPECT_GT(IndexOnRoot(shared), IndexOnRoot(scene)) << "drawn after the scene";
    EXPECT_EQ(dynamic_cast<CTextWidget*>(shared->GetChildByTag(CConfirmWindow::kTitleTag, true))->GetText(),
              u"A question");

    CBaseWidget* yes = shared->GetChildByTag(CConfirmWindow::kYesTag, true);
    Click(yes);
    Run(0.3f);
    EXPECT_EQ(scene->GetAnswer(), "yes");
    EXPECT_EQ(shared->GetParent(), nullptr);
}

// Given up while on screen, the shared dialog leaves the tree and is freed; the next use gets a
// new one.
TEST_F(ConfirmWindowTest, AReleasedSharedDialogIsFreedAndMadeAfresh) {
    CConfirmWindow* shared = CConfirmWindow::GetShared();
    ASSERT_EQ(CConfirmWindow::GetShared(), shared);
    shared->SetButtons(0, nullptr, nullptr);
    shared->ShowRaised();
    Run(0.1f);
    ASSERT_EQ(shared->GetParent(), scenes->GetRoot());
    CConfirmWindow::ReleaseShared();
    Frame();
    EXPECT_FALSE(CWidgetRegistry::GetInstance().IsLive(shared));
    for (CBaseWidget* child : scenes->GetRoot()->GetChildren()) EXPECT_NE(child, shared);
    CConfirmWindow* fresh = CConfirmWindow::GetShared();
    EXPECT_TRUE(CWidgetRegistry::GetInstance().IsLive(fresh));
    EXPECT_EQ(fresh->GetParent(), nullptr);
    EXPECT_FALSE(fresh->IsBusy());
}

}  // namespace
