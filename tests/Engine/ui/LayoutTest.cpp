/*
 * Loads small layout files from a temporary folder and checks the widget trees that come out. Most
 * tests write XML, load it into a fresh root container and read back attributes, child order or
 * the messages printed on standard output. A probe widget, registered with the widget factory
 * under its own type name, records when the loader calls the class hooks. Besides plain
 * attributes, the cases cover templates, files that include themselves, unknown types, broken
 * files and very deep nesting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "ui/WidgetTypeFactory.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

// Tells in what order the loader calls the class hooks.
class HookProbe : public CBaseWidget {
public:
    // Static because the factory creates probes without arguments. It must point at a live vector
    // before a probe is loaded, as the hooks use it unchecked.
    static std::vector<std::string>* log;
    // Writes entries such as "parse:p:x=9:mine". The x is read from the widget and not from the
    // node, which shows that the position was already applied.
    void ParseXMLAttributes(const pugi::xml_node& node) override {
        // The common attributes are applied before the class reads its own.
        log->push_back("parse:" + m_name + ":x=" + std::to_string(static_cast<int>(GetPosition().x)) + ":" +
                       node.attribute("own").value());
    }
    // The child count shows whether the children were attached before this call.
    void OnXMLLoaded() override { log->push_back("loaded:" + m_name + ":" + std::to_string(m_children.size())); }
    void OnBlendModeChanged() override { log->push_back("blend:" + std::to_string(m_blendMode)); }
    static HookProbe* Create() { return CreateWidget<HookProbe>(); }
};
std::vector<std::string>* HookProbe::log = nullptr;

class LayoutLoadTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        HookProbe::log = &hooks;
        // Must come before a layout that names hook_probe is loaded, or the type would be unknown.
        CWidgetTypeFactory::GetInstance().Register("hook_probe", [] { return HookProbe::Create(); });
    }
    void TearDown() override {
        // The factory is a singleton that outlives the test, so the probe's creator is replaced
        // with an empty one.
        CWidgetTypeFactory::GetInstance().Register("hook_probe", nullptr);
        LayoutTest::TearDown();
    }
    // The only child made by a one-object layout.
    CBaseWidget* LoadOne(const std::string& attributes, const std::string& type = "container") {
        // The attributes are pasted into the XML as they are, so they must be well formed and use
        // single quotes, and must not repeat type.
        CBaseWidget* root = LoadText("<root><object type='" + type + "' " + attributes + "/></root>");
        EXPECT_EQ(root->GetChildren().size(), 1u) << attributes;
        // When nothing was made, the failure is already recorded and an empty widget is returned,
        // so callers can use the result without a null check.
        return root->GetChildren().empty() ? Make() : root->GetChildren()[0];
    }
    std::vector<std::string> hooks;
};

TEST_F(LayoutLoadTest, AttributeConversions) {
    struct Case {
        std::string attributes;
        std::function<void(CBaseWidget*)> check;
    };
    // Each row is loaded as a single object in a layout of its own. Unknown names fall back to a
    // default: 4 for hot spots and anchors, 3 for blend modes. An angle is corrected by one turn
    // at most, so -90 gives 270 but 725 gives 365. A scale attribute wins over sx. Four colour
    // numbers are read as alpha, red, green, blue, so 128 0 255 0 becomes 0x8000FF00.
    const Case cases[] = {
        {"hide='yes'", [](CBaseWidget* w) { EXPECT_FALSE(w->IsVisible()); }},
        {"hide='True'", [](CBaseWidget* w) { EXPECT_FALSE(w->IsVisible()); }},
        {"hide='1'", [](CBaseWidget* w) { EXPECT_FALSE(w->IsVisible()); }},
        {"hide='no'", [](CBaseWidget* w) { EXPECT_TRUE(w->IsVisible()); }},
        {"hide='false'", [](CBaseWidget* w) { EXPECT_TRUE(w->IsVisible()); }},
        {"hide='0'", [](CBaseWidget* w) { EXPECT_TRUE(w->IsVisible()); }},
        {"tag='0x10'", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), 16); }},
        {"tag='0X1f'", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), 31); }},
        {"tag=' -0x10'", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), -16); }},
        {"tag='42'", [](CBaseWidget* w) { EXPECT_EQ(w->GetTag(), 42); }},
        {"layer='-2'", [](CBaseWidget* w) { EXPECT_EQ(w->GetLayer(), -2); }},
        {"x='abc' width='12.5'",
         [](CBaseWidget* w) {
             // Text that is no number gives 0 and does not stop the width after it from being
             // read.
             EXPECT_EQ(w->GetPosition().x, 0.0f);
             EXPECT_EQ(w->GetSize().x, 12.5f);
         }},
        {"hot_spot='HS_NOPE'", [](CBaseWidget* w) { EXPECT_EQ(w->GetHotSpotType(), 4); }},
        {"hot_spot='HS_UL' anchor='HS_DR'",
         [](CBaseWidget* w) {
             EXPECT_EQ(w->GetHotSpotType(), 0);
             EXPECT_EQ(w->GetAnchor(), 8);
         }},
        {"anchor=''", [](CBaseWidget* w) { EXPECT_EQ(w->GetAnchor(), 4); }},
        {"blend='bogus'", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 3); }},
        {"blend='add'", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 0); }},
        {"blend='mod'", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 1); }},
        {"blend='screen'", [](CBaseWidget* w) { EXPECT_EQ(w->GetBlendMode(), 2); }},
        {"angle='-90'", [](CBaseWidget* w) { EXPECT_FLOAT_EQ(w->GetRotation(), 270.0f); }},
        {"angle='725'", [](CBaseWidget* w) { EXPECT_FLOAT_EQ(w->GetRotation(), 365.0f); }},
        {"scale='2' sx='3'", [](CBaseWidget* w) { EXPECT_EQ(w->GetScale(), Vector(2, 2, 2)); }},
        {"sx='3'", [](CBaseWidget* w) { EXPECT_EQ(w->GetScale(), Vector(3, 1, 1)); }},
        {"color='#80FF0000'", [](CBaseWidget* w) { EXPECT_EQ(w->GetColor().packed, 0x80FF0000u); }},
        {"color='128 0 255 0'", [](CBaseWidget* w) { EXPECT_EQ(w->GetColor().packed, 0x8000FF00u); }},
        {"disable='y' touch='T' updatable='0' cascade_opacity='n' debug='1'",
         [](CBaseWidget* w) {
             // Single letters work as flags too, in either case: y and T switch on, n switches
             // off.
             EXPECT_TRUE(w->IsDisabled());
             EXPECT_TRUE(w->IsCatchTouch());
             EXPECT_FALSE(w->IsUpdatable());
             EXPECT_FALSE(w->IsCascadeOpacity());
             EXPECT_TRUE(w->IsDebug());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        c.check(LoadOne(c.attributes));
    }
}

// An unknown blend name still raises the hook, with the fallback 3, and an absent attribute raises
// none. Three loads therefore give two entries.
TEST_F(LayoutLoadTest, BlendHookIsRaisedWheneverTheAttributeIsPresent) {
    LoadOne("blend='bogus'", "hook_probe");
    LoadOne("", "hook_probe");
    LoadOne("blend='add'", "hook_probe");
    std::vector<std::string> blends;
    // The log also holds parse and loaded entries, so those that start with "blend:" are picked
    // out.
    for (const std::string& h : hooks)
        if (h.rfind("blend:", 0) == 0) blends.push_back(h);
    EXPECT_EQ(blends, (std::vector<std::string>{"blend:3", "blend:0"}));
}

TEST_F(LayoutLoadTest, TemplateSetsWhatTheElementLeavesAndTheElementResetsPlacement) {
    WriteFile("xml/screens/base.xml",
              "<t name='from_template' tag='7' x='50' y='60' width='30' height='20' layer='3' angle='45' "
              "scale='2' color='#80112233' blend='add' hide='1' hot_spot='HS_UL' anchor='HS_DR' disable='1' "
              "touch='1' updatable='0' cascade_opacity='0' debug='1'>"
              "<object type='container' name='inner'/></t>");
    // The element names nothing but its template, so each value below is either inherited or reset
    // to the default.
    CBaseWidget* plain = LoadOne("template='xml/screens/base.xml'");
    EXPECT_EQ(plain->GetName(), "from_template");
    EXPECT_EQ(plain->GetTag(), 7);
    EXPECT_EQ(plain->GetColor().packed, 0x80112233u);
    EXPECT_EQ(plain->GetBlendMode(), 0);
    EXPECT_FALSE(plain->IsVisible());
    EXPECT_TRUE(plain->IsDisabled());
    EXPECT_TRUE(plain->IsCatchTouch());
    EXPECT_FALSE(plain->IsUpdatable());
    EXPECT_FALSE(plain->IsCascadeOpacity());
    // Placement and debug always come from the element itself.
    EXPECT_EQ(plain->GetPosition(), Vector(0, 0, 0));
    EXPECT_EQ(plain->GetSize(), Vector(0, 0, 0));
    EXPECT_EQ(plain->GetLayer(), 0);
    EXPECT_EQ(plain->GetRotation(), 0.0f);
    EXPECT_EQ(plain->GetScale(), Vector(1, 1, 1));
    EXPECT_EQ(plain->GetHotSpotType(), 4);
    EXPECT_EQ(plain->GetAnchor(), 4);
    EXPECT_FALSE(plain->IsDebug());
    // The children of the template are loaded into the element that uses it.
    ASSERT_EQ(Names(plain), (std::vector<std::string>{"inner"}));

    // Attributes on the element win over the template: hide='0' shows a widget the template hides,
    // while the tag it leaves out stays 7.
    CBaseWidget* own = LoadOne("template='xml/screens/base.xml' name='own' x='5' hide='0' disable='0'");
    EXPECT_EQ(own->GetName(), "own");
    EXPECT_EQ(own->GetTag(), 7);
    EXPECT_EQ(own->GetPosition().x, 5.0f);
    EXPECT_TRUE(own->IsVisible());
    EXPECT_FALSE(own->IsDisabled());
}

TEST_F(LayoutLoadTest, TemplateThatReachesItselfIsReportedAndSkipped) {
    WriteFile("xml/screens/self.xml", "<t template='xml/screens/self.xml' name='self'/>");
    WriteFile("xml/screens/a.xml", "<t template='xml/screens/b.xml' tag='1'/>");
    WriteFile("xml/screens/b.xml", "<t template='xml/screens/a.xml' name='b'/>");
    WriteFile("xml/screens/outer.xml", "<t name='outer'><object type='container' template='xml/screens/outer.xml'/></t>");

    CBaseWidget* self = nullptr;
    // The file is loaded directly and names itself as its template. The inner use is skipped, but
    // the attributes of the outer one still apply.
    std::string out = CaptureStdout([&] { self = Load("xml/screens/self.xml"); });
    EXPECT_NE(out.find("ERROR: Layout xml/screens/self.xml includes itself"), std::string::npos) << out;
    EXPECT_EQ(self->GetName(), "self");

    CBaseWidget* chain = nullptr;
    // The loop runs a, b, a. The report names a, the file reached twice, while the name from b and
    // the tag from a both survive.
    out = CaptureStdout([&] { chain = Load("xml/screens/a.xml"); });
    EXPECT_NE(out.find("xml/screens/a.xml includes itself"), std::string::npos) << out;
    EXPECT_EQ(chain->GetName(), "b");
    EXPECT_EQ(chain->GetTag(), 1);

    CBaseWidget* outer = nullptr;
    out = CaptureStdout([&] { outer = Load("xml/screens/outer.xml"); });
    EXPECT_NE(out.find("outer.xml includes itself"), std::string::npos) << out;
    // The object whose template is the enclosing file is still created, but gets no children from
    // it.
    ASSERT_EQ(outer->GetChildren().size(), 1u);
    EXPECT_TRUE(outer->GetChildren()[0]->GetChildren().empty());

    // The same template used twice side by side is no loop.
    WriteFile("xml/screens/leaf.xml", "<t name='leaf'/>");
    // Both uses load in full, so a file counts as a loop only while it is still being loaded, not
    // because it was loaded before.
    CBaseWidget* twice = LoadText(
        "<t><object type='container' template='xml/screens/leaf.xml'/>"
        "<object type='container' template='xml/screens/leaf.xml'/></t>");
    EXPECT_EQ(Names(twice), (std::vector<std::string>{"leaf", "leaf"}));
}

TEST_F(LayoutLoadTest, LayoutNamingItselfUnderOtherSpellingsIsReportedAndLoadsOnce) {
    // Compared as text, each spelling let the layout load again inside itself: k! objects.
    const std::vector<std::string> spellings = {
        "xml/screens/./k.xml", "xml//screens/k.xml", "xml\\screens\\k.xml", "./xml/screens/k.xml",
        "xml/screens/../screens/k.xml", "/xml/screens/k.xml", "xml/screens//k.xml", "xml/./screens/./k.xml",
        "xml/a/../screens/k.xml", "xml\\screens/./k.xml"};
    std::string text = "<t name='k'>";
    // Each spelling adds one child that uses the file again as its template, ten in total.
    for (const std::string& s : spellings) text += "<object type='container' template='" + s + "'/>";
    WriteFile("xml/screens/k.xml", text + "</t>");

    CBaseWidget* root = nullptr;
    const std::string out = CaptureStdout([&] { root = Load("xml/screens/k.xml"); });
    // Counts descendants at every depth, so a layout loaded again inside a child would push the
    // number above ten. A std::function is needed because the lambda calls itself.
    std::function<size_t(const CBaseWidget*)> count = [&](const CBaseWidget* w) {
        size_t n = w->GetChildren().size();
        for (const CBaseWidget* c : w->GetChildren()) n += count(c);
        return n;
    };
    EXPECT_EQ(count(root), spellings.size());
    size_t reports = 0;
    // Counts the reports by searching on from just behind each match. The searched text holds one
    // fixed path, so the message must show the same form for every spelling.
    for (size_t at = out.find("Layout xml/screens/k.xml includes itself"); at != std::string::npos;
         at = out.find("Layout xml/screens/k.xml includes itself", at + 1))
        ++reports;
    EXPECT_EQ(reports, spellings.size()) << out;
    // Ten spellings must also share one cache entry, not just be recognised as a loop.
    EXPECT_EQ(cache.GetCount(), 1u);
}

TEST_F(LayoutLoadTest, UnknownTypeSkipsTheElementAndItsSubtree) {
    CBaseWidget* root = nullptr;
    const std::string out = CaptureStdout([&] {
        root = LoadText(
            "<t><object type='container' name='a'/>"
            "<object type='no_such_type' name='gone'><object type='container' name='gone_child'/></object>"
            "<object name='untyped'/>"
            "<object type='container' name='b'/></t>");
    });
    // A missing type is reported like an unknown one, with an empty name. Loading goes on after
    // both, as the sibling b shows.
    EXPECT_NE(out.find("ERROR: Unknown widget type \"no_such_type\""), std::string::npos) << out;
    EXPECT_NE(out.find("Unknown widget type \"\""), std::string::npos) << out;
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b"}));
    // The search goes through the whole tree, so this also rules out that the child of a skipped
    // element was attached elsewhere.
    EXPECT_EQ(root->GetChildByName("gone_child", true), nullptr);
}

TEST_F(LayoutLoadTest, ChildrenInAscendingLayerOrderTiesInDocumentOrder) {
    CBaseWidget* root = LoadText(
        "<t><object type='container' name='l2' layer='2'/>"
        "<object type='container' name='a0'/>"
        "<param value='not a widget'/>"
        "<Object type='container' name='wrong_case'/>"
        "<object type='container' name='l1' layer='1'/>"
        "<object type='container' name='b0' layer='0'/>"
        "<object type='container' name='neg' layer='-2'/></t>");
    // The order is -2, 0, 0, 1, 2, where a0 has no layer and counts as 0 and comes before b0 as in
    // the file. The param element makes no widget, nor does Object with its capital letter.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"neg", "a0", "b0", "l1", "l2"}));
    // The order number must follow the sorted position, not the position in the file.
    for (size_t i = 0; i < root->GetChildren().size(); ++i)
        EXPECT_EQ(root->GetChildren()[i]->GetOrder(), static_cast<int32_t>(i));
}

TEST_F(LayoutLoadTest, HooksRunAfterTheCommonAttributesAndAfterTheChildren) {
    LoadText(
        "<t><object type='hook_probe' name='p' x='9' own='mine'>"
        "<object type='hook_probe' name='q' x='3'/><object type='container'/></object></t>");
    // Parsing runs from the parent down and the loaded hook from the children up. By then p has
    // both children, the probe q and the plain container. As q has no own attribute, its entry
    // ends in empty text.
    EXPECT_EQ(hooks, (std::vector<std::string>{"parse:p:x=9:mine", "parse:q:x=3:", "loaded:q:0", "loaded:p:2"}));
}

TEST_F(LayoutLoadTest, ChildIsPlacedByItsAnchorOnceAttached) {
    CBaseWidget* root = LoadText(
        "<t width='200' height='100' hot_spot='HS_UL'>"
        "<object type='container' name='c' x='10' y='5' anchor='HS_DR' hot_spot='HS_DR'/></t>");
    CBaseWidget* c = root->GetChildByName("c", false);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsLoading());
    // The root hangs by its upper left corner, so its opposite corner lies at 200, 100. The
    // child's offset of 10, 5 is added to that anchor, and its size of 0 leaves nothing for its
    // own hot spot to shift.
    EXPECT_FLOAT_EQ(c->GetTransform().position.x, 210.0f);
    EXPECT_FLOAT_EQ(c->GetTransform().position.y, 105.0f);
}

TEST_F(LayoutLoadTest, MissingOrBrokenFileLoadsNothingAndGivesTheResourceBack) {
    struct Case {
        std::string path;
        std::string content;  // empty: no file
        // Empty means that no message is checked, as for the file that holds only blanks.
        std::string message;
    };
    const Case cases[] = {
        {"xml/screens/missing.xml", "", "No such file - xml/screens/missing.xml"},
        {"xml/screens/broken.xml", "<t name='x'><object type='container'", "xml/screens/broken.xml cannot be read"},
        {"xml/screens/empty.xml", "   ", ""},
        {"images/picture.png", "", "Not a layout file - images/picture.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.content.empty()) WriteFile(c.path, c.content);
        CBaseWidget* root = nullptr;
        const std::string out = CaptureStdout([&] { root = Load(c.path); });
        if (!c.message.empty()) {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        }
        // The name given by the fixture must survive, so a failed load leaves the root as it was.
        EXPECT_EQ(root->GetName(), "root");
        EXPECT_TRUE(root->GetChildren().empty());
    }
    // Releasing unused entries empties the cache only if none of the failed loads still holds its
    // resource.
    cache.ReleaseUnused();
    EXPECT_EQ(cache.GetCount(), 0u);
}

TEST_F(LayoutLoadTest, DeepNestingIsCutOffWithAMessage) {
    std::string text;
    const int depth = 1000;
    for (int i = 0; i < depth; ++i) text += "<object type='container'>";
    for (int i = 0; i < depth; ++i) text += "</object>";
    CBaseWidget* root = nullptr;
    const std::string out = CaptureStdout([&] { root = LoadText("<t>" + text + "</t>"); });
    EXPECT_NE(out.find("nested deeper than"), std::string::npos);
    int levels = 0;
    // Each level has one child, so following the first child measures the depth. The bounds leave
    // the exact limit open but require that the levels above the cut are kept.
    for (CBaseWidget* w = root; !w->GetChildren().empty(); w = w->GetChildren()[0]) ++levels;
    EXPECT_GT(levels, 100);
    EXPECT_LT(levels, depth);
}

TEST_F(LayoutLoadTest, FactoryReplacesACreatorRegisteredAgain) {
    auto& factory = CWidgetTypeFactory::GetInstance();
    EXPECT_TRUE(factory.IsRegistered("container"));
    int made = 0;
    // SetUp has already registered this name, so this call replaces a creator. The new one refers
    // to the local counter, and TearDown replaces it in turn before another test can call it.
    factory.Register("hook_probe", [&made] {
        ++made;
        return CBaseWidget::Create();
    });
    CBaseWidget* w = factory.CreateByName("hook_probe");
    ASSERT_NE(w, nullptr);
    // The local counter hides the fixture's list of the same name, hence the explicit this.
    this->made.push_back(w);
    EXPECT_EQ(made, 1);
    // The old creator would have returned a HookProbe, so a null cast shows that it is no longer
    // used.
    EXPECT_EQ(dynamic_cast<HookProbe*>(w), nullptr);
}

}  // namespace
