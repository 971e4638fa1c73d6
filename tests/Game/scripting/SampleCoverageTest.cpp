// Every feature the game offers level designers is used by some sample level: each object type
// of the factory (the lux-only ones on lux levels), each decoration, each person kind and its
// layout, each g_Array hook, each script slot and each facade method bound for scripts. The
// lists come from the code, so a new type or method is caught until a level uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "TempDir.h"
#include "gameplay/GameResources.h"
#include "gameplay/PathObjectFactory.h"
#include "objects/decor/DecorFactory.h"
#include "persons/Frenky.h"
#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Morvane.h"
#include "persons/Mummy.h"
#include "persons/Worker.h"
#include "scripting/Binder.h"
#include "scripting/FacadeBindings.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// What one level folder uses.
struct SLevelUse {
    std::string folder;  // "xml/levels/5"
    // Decides which recipe file the level's g_Array keys are compared with, and whether the level
    // can count for a lux-only type.
    bool lux = false;
    Names objectTypes;
    Names layoutTypes;  // every "type" of scene.xml
    // Holds the names of the slots that have a script, not the scripts' text; the point and object
    // sets below work the same way.
    Names settingScripts;
    Names pointScripts;
    Names objectScripts;
    Names facadeCalls;
    Names arrayKeys;  // keys the Lua stores into g_Array
    Names npcLayouts;  // layouts a script gives a walking NPC
};

// These names serve both as the attributes read from path.xml and as the items named in the
// report, so they must match the level files exactly.
const char* const kSettingScripts[] = {"before_init", "after_init", "finish"};
const char* const kPointScripts[] = {"initS", "stepS"};
const char* const kObjectScripts[] = {"init", "click", "before_take", "hit", "after_take", "store"};

// A missing attribute reads as an empty string in pugixml, so a missing, an empty and a blank
// script all count as no script.
bool HasText(const char* text) {
    const std::string s(text);
    return s.find_first_not_of(" \t\r\n") != std::string::npos;
}

// Calls of g_GameHelper methods, directly or through a local alias of it; a method of the same
// name on another object (a walking NPC's SetSkin) is not one.
void ScanLua(const std::string& lua, SLevelUse& use) {
    // "local h = g_GameHelper", not "local p = g_GameHelper:GetWalkingNPC(...)".
    static const std::regex alias(R"(local\s+([A-Za-z_]\w*)\s*=\s*g_GameHelper\b(?!\s*[:.\[(]))");
    // Matches a call on any named receiver; the loop below keeps only those whose receiver is a
    // known helper name. A call made on another call's result has a bracket before the colon and
    // does not match.
    static const std::regex call(R"(([A-Za-z_]\w*)\s*:\s*([A-Za-z_]\w*)\s*\()");
    // The back-reference wants the closing quote to be the same as the opening one, and the
    // lookahead refuses a second equals sign. So g_Array['before_win'] == nil is a comparison and
    // not a store.
    static const std::regex quotedKey(R"(g_Array\s*\[\s*(['"])([^'"]+)\1\s*\]\s*=(?!=))");
    static const std::regex fieldKey(R"(g_Array\s*\.\s*([A-Za-z_]\w*)\s*=(?!=))");
    // Takes any receiver, but only a quoted path ending in .xml; a path held in a variable is not
    // seen.
    static const std::regex npcSkin(R"(:\s*SetSkin\s*\(\s*['"]([^'"]+\.xml)['"])");
    // Starts afresh for each script text, so an alias declared in one script does not make the
    // same name count in another. The aliases must be collected before the calls are checked
    // against them.
    Names helpers{"g_GameHelper"};
    for (std::sregex_iterator it(lua.begin(), lua.end(), alias), end; it != end; ++it) helpers.insert((*it)[1]);
    for (std::sregex_iterator it(lua.begin(), lua.end(), call), end; it != end; ++it)
        if (helpers.count((*it)[1])) use.facadeCalls.insert((*it)[2]);
    for (std::sregex_iterator it(lua.begin(), lua.end(), quotedKey), end; it != end; ++it) use.arrayKeys.insert((*it)[2]);
    for (std::sregex_iterator it(lua.begin(), lua.end(), fieldKey), end; it != end; ++it) use.arrayKeys.insert((*it)[1]);
    for (std::sregex_iterator it(lua.begin(), lua.end(), npcSkin), end; it != end; ++it) use.npcLayouts.insert((*it)[1]);
}

// "used" is one of the sets inside "use" and receives the slot names, while whatever the script
// text itself contains goes into the level's shared sets through ScanLua.
void ScanScripts(const pugi::xml_node& node, const char* const* names, size_t count, Names& used, SLevelUse& use) {
    for (size_t i = 0; i < count; ++i) {
        const char* text = node.attribute(names[i]).value();
        if (!HasText(text)) continue;
        used.insert(names[i]);
        ScanLua(text, use);
    }
}

SLevelUse ScanLevel(const fs::path& resources, const std::string& folder, bool lux) {
    SLevelUse use;
    use.folder = folder;
    use.lux = lux;
    pugi::xml_document path;
    // A file that is missing or cannot be parsed leaves its sets empty instead of failing the
    // scan; its features then show up as gaps unless another level uses them.
    if (path.load_file((resources / folder / "path.xml").c_str())) {
        for (const pugi::xml_node point : path.child("points").children("point"))
            ScanScripts(point, kPointScripts, std::size(kPointScripts), use.pointScripts, use);
        for (const pugi::xml_node object : path.child("objects").children("object")) {
            use.objectTypes.insert(object.attribute("type").value());
            ScanScripts(object, kObjectScripts, std::size(kObjectScripts), use.objectScripts, use);
        }
        // Without a settings element pugixml gives an empty node, whose attributes read as empty
        // strings, so nothing is recorded.
        ScanScripts(path.child("settings"), kSettingScripts, std::size(kSettingScripts), use.settingScripts, use);
    }
    pugi::xml_document scene;
    // The query takes elements at any depth, the root included, so a decoration nested inside
    // containers is found too.
    if (scene.load_file((resources / folder / "scene.xml").c_str()))
        for (const pugi::xpath_node typed : scene.select_nodes("//*[@type]"))
            use.layoutTypes.insert(typed.node().attribute("type").value());
    return use;
}

// Level folders are numbered: "xml/levels/<n>" and "xml/levels_lux/<n>".
std::vector<SLevelUse> ScanLevels(const fs::path& resources) {
    std::vector<SLevelUse> levels;
    for (const bool lux : {false, true}) {
        const std::string set = lux ? "xml/levels_lux" : "xml/levels";
        std::error_code error;
        std::vector<std::string> names;
        // With the error code given, a directory that does not exist yields an empty range instead
        // of an exception, so a resource tree may lack one of the sets.
        for (const fs::directory_entry& entry : fs::directory_iterator(resources / set, error)) {
            const std::string name = entry.path().filename().string();
            // Only folders named entirely in digits are kept, which the std::stoi calls in the
            // sort rely on.
            if (entry.is_directory() && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
                names.push_back(name);
        }
        // Sorts by number, so that 10 comes after 9; as text it would come before 2.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        for (const std::string& name : names) levels.push_back(ScanLevel(resources, set + "/" + name, lux));
    }
    return levels;
}

// The result items of a crafting file's recipes ("profession_<p>_craft_<r>_result").
Names RecipeResults(const fs::path& file) {
    static const std::regex resultKey(R"(profession_\d+_craft_\d+_result)");
    Names results;
    pugi::xml_document document;
    // With no recipes the set is empty, and then no level of that set can satisfy the recipe hooks
    // in FindGaps.
    if (!document.load_file(file.c_str())) return results;
    for (const pugi::xpath_node element : document.select_nodes("//element[@id]"))
        if (std::regex_match(element.node().attribute("id").value(), resultKey))
            results.insert(element.node().attribute("value").value());
    return results;
}

bool IsLuxOnlyType(const std::string& type) {
    // True for a "lux_" prefix, as in lux_sticker, or a "_lux" suffix, as in obstacle_acid_lux.
    // The length test comes first because size() - 4 is unsigned and would wrap around on a
    // shorter name.
    return type.rfind("lux_", 0) == 0 || (type.size() > 4 && type.compare(type.size() - 4, 4, "_lux") == 0);
}

// The methods scripts can call on g_GameHelper, as the bindings declare them.
std::vector<std::string> FacadeMethods() {
    using QVX::stratum::scripting::CBinder;
    // Registers the bindings only if the class is not known yet, since the binder is shared and
    // something else in the same run may have done it already.
    if (!CBinder::GetInstance().FindByLuaName("CGameLuaHelper")) RegisterFacadeBindings();
    std::vector<std::string> names;
    if (const auto* helper = CBinder::GetInstance().FindByLuaName("CGameLuaHelper"))
        for (const auto& member : helper->GetMembers())
            if (std::find(names.begin(), names.end(), member.first) == names.end()) names.push_back(member.first);
    return names;
}

// What no level uses, by heading; headings with nothing missing are left out.
using Gaps = std::map<std::string, std::vector<std::string>>;

// A layout file is looked up in the resources and then in the generated data, as the game does.
Gaps FindGaps(const fs::path& resources, const fs::path& generated = {}) {
    const auto exists = [&](const std::string& file) {
        // An empty generated path means that only the resources are searched.
        return fs::exists(resources / file) || (!generated.empty() && fs::exists(generated / file));
    };
    const std::vector<SLevelUse> levels = ScanLevels(resources);
    // With luxOnly set, a use on a standard level does not count. With no levels at all every test
    // gives false, so each feature is reported.
    const auto anyLevel = [&](auto&& test, bool luxOnly = false) {
        return std::any_of(levels.begin(), levels.end(), [&](const SLevelUse& l) { return (!luxOnly || l.lux) && test(l); });
    };
    Gaps gaps;
    // The map is touched only for an unused item: indexing it creates the heading, and an empty
    // heading would make gaps.empty() false although nothing is missing.
    const auto need = [&](const std::string& heading, const std::string& item, bool used) {
        if (!used) gaps[heading].push_back(item);
    };

    for (const std::string& type : CPathObjectFactory::GetInstance().GetNames()) {
        const bool luxOnly = IsLuxOnlyType(type);
        need(luxOnly ? "lux-only object types (on a lux level)" : "object types", type,
             anyLevel([&](const SLevelUse& l) { return l.objectTypes.count(type) != 0; }, luxOnly));
    }
    for (const auto& decor : CDecorFactory::GetInstance().GetCreators())
        need("decorations (scene.xml)", decor.first,
             anyLevel([&](const SLevelUse& l) { return l.layoutTypes.count(decor.first) != 0; }));

    // The names are copied: an initializer list's array would not outlive the call.
    const auto calls = [](std::initializer_list<const char*> list) {
        return [methods = std::vector<std::string>(list.begin(), list.end())](const SLevelUse& l) {
            // One of the listed methods is enough, so a person counts as shown whether the script
            // creates it or only fetches it.
            return std::any_of(methods.begin(), methods.end(), [&](const std::string& m) { return l.facadeCalls.count(m) != 0; });
        };
    };
    const auto hasType = [](const char* type) {
        // Captures the pointer and not the text, so it must be given a string literal or something
        // else that outlives the returned test.
        return [type](const SLevelUse& l) { return l.objectTypes.count(type) != 0; };
    };
    // How the level data shows that the person is there, and the layout it wears.
    struct SPerson {
        std::string kind;
        std::function<bool(const SLevelUse&)> shown;
        // Null where the layout is not fixed in code but named by the level's script; those are
        // checked per level further down.
        const char* layout;
    };
    const SPerson persons[] = {
        {"hero (SetMorvanePoint)", calls({"SetMorvanePoint"}), CMorvane::kDefaultSkin},
        {"workers (SetHousePoint)", calls({"SetHousePoint"}), CWorker::kDefaultSkin},
        {"companion (building_warrior or ActivateFrenky)",
         [&](const SLevelUse& l) { return hasType("building_warrior")(l) || calls({"ActivateFrenky", "ActivateFrenkyFast"})(l); },
         CFrenky::kDefaultSkin},
        {"master (building_master)", hasType("building_master"), CMaster::kDefaultSkin},
        {"guard of a post (CreateGuardian)", calls({"CreateGuardian", "GetGuardian"}), CGuard::kLayout},
        {"guard of a tower (building_guard_tower)", hasType("building_guard_tower"), CGuard::kLayout},
        {"mummy (CreateMummy)", calls({"CreateMummy", "GetMummy"}), CMummy::kLayout},
        {"walking NPC with a layout its script names (CreateWalkingNPC, SetSkin)",
         [&](const SLevelUse& l) { return calls({"CreateWalkingNPC", "GetWalkingNPC"})(l) && !l.npcLayouts.empty(); },
         nullptr},
    };
    // Keyed by path because several persons may share a layout, as both guard rows do; it counts
    // as worn as soon as one of them is shown.
    std::map<std::string, bool> layoutWorn;
    for (const SPerson& person : persons) {
        const bool shown = anyLevel(person.shown);
        need("persons", person.kind, shown);
        if (person.layout) layoutWorn[person.layout] = layoutWorn[person.layout] || shown;
    }
    // Being worn and having a file are separate questions, so the same layout can be listed under
    // both headings.
    for (const auto& [layout, worn] : layoutWorn) {
        need("person layouts (worn on no level)", layout, worn);
        need("person layouts (file missing)", layout, exists(layout));
    }
    // The folder is part of the item, so a missing file is reported for each level that names it.
    for (const SLevelUse& level : levels)
        for (const std::string& layout : level.npcLayouts)
            need("walking NPC layouts (file missing)", level.folder + ": " + layout, exists(layout));

    const Names standardResults = RecipeResults(resources / "xml/config/craft.xml");
    const Names luxResults = RecipeResults(resources / "xml/config/craft_lux.xml");
    // keysOf receives the recipe results of the level's own set and returns the keys to look for;
    // a single stored key on a single level is enough. With the result "berry", a store to
    // g_Array['berry_ready'] fulfils the ready hook but not the crafted one, which wants "berry"
    // itself.
    const auto storesAny = [&](auto&& keysOf) {
        return anyLevel([&](const SLevelUse& l) {
            const Names keys = keysOf(l.lux ? luxResults : standardResults);
            return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return l.arrayKeys.count(k) != 0; });
        });
    };
    for (const char* hook : {"before_start_level", "before_next_level", "before_win"})
        need("g_Array hooks", hook, storesAny([&](const Names&) { return Names{hook}; }));
    // Asks for the hook of some resource, not of each one.
    need("g_Array hooks", "<resource>_collected", storesAny([](const Names&) {
             Names keys;
             for (int i = 0; i < CGameResources::kCount; ++i) keys.insert(CGameResources::GetName(i) + "_collected");
             return keys;
         }));
    need("g_Array hooks", "<recipe result>_ready", storesAny([](const Names& results) {
             Names keys;
             for (const std::string& r : results) keys.insert(r + "_ready");
             return keys;
         }));
    need("g_Array hooks", "<recipe result> (crafted)", storesAny([](const Names& results) { return results; }));

    for (const char* slot : kSettingScripts)
        need("setting scripts (path.xml settings)", slot, anyLevel([&](const SLevelUse& l) { return l.settingScripts.count(slot) != 0; }));
    for (const char* slot : kPointScripts)
        need("point scripts", slot, anyLevel([&](const SLevelUse& l) { return l.pointScripts.count(slot) != 0; }));
    for (const char* slot : kObjectScripts)
        need("object scripts", slot, anyLevel([&](const SLevelUse& l) { return l.objectScripts.count(slot) != 0; }));

    // Compares by name alone, with the calls that ScanLua attributed to the helper or an alias of
    // it.
    for (const std::string& method : FacadeMethods())
        need("g_GameHelper calls", method, anyLevel([&](const SLevelUse& l) { return l.facadeCalls.count(method) != 0; }));
    return gaps;
}

std::string Describe(const Gaps& gaps) {
    std::string text = "Used on no sample level (xml/levels/<n>/, xml/levels_lux/<n>/):";
    for (const auto& [heading, items] : gaps) {
        // Gives lines such as "object types (2): a, b", with the count in front of the items.
        text += "\n  " + heading + " (" + std::to_string(items.size()) + "):";
        for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : " ") + items[i];
    }
    return text;
}

// Uses find because indexing a const map is not possible; a heading that is absent means that it
// has no gaps.
bool Lists(const Gaps& gaps, const std::string& heading, const std::string& item) {
    const auto it = gaps.find(heading);
    return it != gaps.end() && std::find(it->second.begin(), it->second.end(), item) != it->second.end();
}

TEST(SampleCoverageTest, EveryTypePersonHookScriptAndFacadeCallIsUsedBySomeLevel) {
    // The second path is where layouts that are not among the resources are looked for.
    const Gaps gaps = FindGaps(fs::path(MORVANE_SOURCE_DIR) / "Resources", MORVANE_GENERATED_DIR);
    EXPECT_TRUE(gaps.empty()) << Describe(gaps);
}

// The scan on two small levels: only real uses count.
TEST(SampleCoverageTest, TheScanCountsOnlyWhatTheLevelsReallyUse) {
    TempDir root;
    // The only recipe, with the result "berry". There is no craft_lux.xml, so the lux set has no
    // results.
    root.Write("xml/config/craft.xml",
               R"(<elements><element id="profession_0_craft_1_result" type="string" value="berry"/></elements>)");
    // The longer delimiter is needed because the scripts contain a closing bracket followed by a
    // quote, which would end a plain raw string early.
    root.Write("xml/levels/1/path.xml", R"x(<points>
  <point id="0" x="0" y="0" initS="local h = g_GameHelper h:SetMorvanePoint(this)"/>
  <point id="1" x="9" y="0" initS="  " stepS="if g_Array['before_win'] == nil then end"/>
</points>
<objects>
  <object type="obstacle_acid_lux" point="1" click="local p = g_GameHelper:GetWalkingNPC('n') p:SetSkin('xml/npc.xml')"/>
  <object type="resource_wood" point="0" after_take="g_Array['berry_ready'] = function() end"/>
</objects>
<settings before_init="g_Array.before_next_level = function() end" after_init="" finish=""/>)x");
    // The decoration sits below the root, so it is found only if the scan goes into nested
    // elements.
    root.Write("xml/levels/1/scene.xml", R"(<object type="container"><object type="decor_fog"/></object>)");
    root.Write("xml/levels_lux/2/path.xml", R"(<points/><objects><object type="lux_sticker" point="0"/></objects><settings/>)");
    root.Write("xml/npc.xml", "<object/>");

    // No generated path is given, so layouts are looked up in the temporary folder alone; that is
    // why the hero's default skin must be reported as missing below.
    const Gaps gaps = FindGaps(root.Path());
    // Used: on the right set, through an alias, stored with either syntax.
    EXPECT_FALSE(Lists(gaps, "object types", "resource_wood"));
    EXPECT_FALSE(Lists(gaps, "lux-only object types (on a lux level)", "lux_sticker"));
    EXPECT_FALSE(Lists(gaps, "decorations (scene.xml)", "decor_fog"));
    EXPECT_FALSE(Lists(gaps, "persons", "hero (SetMorvanePoint)"));
    EXPECT_FALSE(Lists(gaps, "persons", "walking NPC with a layout its script names (CreateWalkingNPC, SetSkin)"));
    EXPECT_FALSE(Lists(gaps, "g_GameHelper calls", "SetMorvanePoint"));
    EXPECT_FALSE(Lists(gaps, "g_Array hooks", "before_next_level"));
    EXPECT_FALSE(Lists(gaps, "g_Array hooks", "<recipe result>_ready"));
    EXPECT_FALSE(Lists(gaps, "point scripts", "stepS"));
    EXPECT_FALSE(Lists(gaps, "object scripts", "click"));
    EXPECT_FALSE(Lists(gaps, "setting scripts (path.xml settings)", "before_init"));
    // Not used: a lux-only type on a standard level, a comparison, another object's SetSkin,
    // blank scripts.
    EXPECT_TRUE(Lists(gaps, "lux-only object types (on a lux level)", "obstacle_acid_lux"));
    // Level 1 only compares this key with nil and never stores it.
    EXPECT_TRUE(Lists(gaps, "g_Array hooks", "before_win"));
    EXPECT_TRUE(Lists(gaps, "g_Array hooks", "<recipe result> (crafted)"));
    // The call is made on p, which holds the result of a helper call and is therefore not an alias
    // of the helper.
    EXPECT_TRUE(Lists(gaps, "g_GameHelper calls", "SetSkin"));
    // This slot is present but empty, while the init slot in the next check is on no object at
    // all; both must be reported.
    EXPECT_TRUE(Lists(gaps, "setting scripts (path.xml settings)", "after_init"));
    EXPECT_TRUE(Lists(gaps, "object scripts", "init"));
    EXPECT_TRUE(Lists(gaps, "person layouts (file missing)", CMorvane::kDefaultSkin));
    EXPECT_TRUE(Lists(gaps, "object types", "resource_stone"));
    // The message names every gap under its heading.
    const std::string message = Describe(gaps);
    // Checks the heading only up to its bracket, because the count after it depends on the lists
    // in the code.
    EXPECT_NE(message.find("\n  g_Array hooks ("), std::string::npos) << message;
    EXPECT_NE(message.find("obstacle_acid_lux"), std::string::npos) << message;
}

}  // namespace
