// The sample game's levels against what the rest of the game shows of them: every level the
// configuration counts has its files, balance record, sketch, preview, guide picture, guide texts
// and ambiences, and every map marker stands at its level's child index and leads to a level.
// Each check lists every missing item in one message, so one run tells all that is left to do.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/EditionMap.h"
#include "core/FileSystem.h"
#include "core/Localization.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"

namespace {

struct SLevelSet {
    const char* name;        // in the messages
    const char* countKey;    // configuration int
    const char* folder;      // the levels' folder, ending in "/"
    const char* balance;     // the balance file
    const char* sketch;      // the preloader's sketch, before the id
    const char* sketchExt;
    const char* preview;     // the scene editor's preview, before the id
    const char* guide;       // the strategy guide's picture, before the id
    const char* textPrefix;  // the guide's string ids, before the id
    const char* map;         // the map layout
};

const SLevelSet kSets[] = {
    {"level", "levels_count", "xml/levels/", "xml/config/ballance.xml", "images/level_preloader/sketches/", ".png",
     "images/editor/levels/", "images/lux/sg/strategy/tarn/", "sg_", "xml/screens/map/map.xml"},
    {"lux level", "levels_count_lux", "xml/levels_lux/", "xml/config/ballance_lux.xml", "images/lux/level_preloader/",
     ".png", "images/editor/levels_lux/", "images/lux/sg/strategy/lux/", "sg_lux_", "xml/screens/map/map_lux.xml"},
};

class LevelContent : public ::testing::Test {
protected:
    void SetUp() override {
        editions.Init(cache, "edition.xml", "xml/editions");
        ASSERT_TRUE(config.LoadFromFile("xml/config.xml", cache));
        strings.Init(&cache, &fs, &config);
        strings.Load("xml/strings.xml");
    }

    // A committed or generated XML file; an empty document when it is missing or does not parse.
    bool Load(const std::string& path, pugi::xml_document& doc) {
        for (const std::string& root : {kResources, std::string(MORVANE_GENERATED_DIR) + "/"}) {
            if (doc.load_file((root + path).c_str())) return true;
        }
        return false;
    }

    std::set<std::string> SoundNames(const std::string& path) {
        std::set<std::string> names;
        pugi::xml_document doc;
        if (!Load(path, doc)) return names;
        for (pugi::xml_node s : doc.child("sounds").children("sound")) names.insert(s.attribute("name").value());
        return names;
    }

    // The file's text as its document saves it (entities resolved); empty when it is missing.
    std::string FileText(const std::string& path) {
        pugi::xml_document doc;
        if (!Load(path, doc)) return {};
        std::ostringstream text;
        doc.save(text, "", pugi::format_raw | pugi::format_no_escapes);
        return text.str();
    }

    bool HasText(const std::string& id) {
        if (!strings.HasId(id)) return false;
        const std::string text = QVX::Utf16ToUtf8(strings.GetText(id));
        return !text.empty() && text != "default_text" && text.rfind("!!!TRANSLATE ME", 0) != 0;
    }

    const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources/";
    QVX::CEditionMap editions;
    QVX::CFileSystem fs{&editions, kResources, MORVANE_GENERATED_DIR};
    QVX::CResourceManager cache{fs};
    QVX::CValuesStore config;
    QVX::CLocalization strings;
};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += "\n  " + item;
    return out;
}

int LevelCount(const QVX::CValuesStore& config, const char* key) {
    int count = 0;
    config.GetInt(key, count);
    return count;
}

}  // namespace

TEST_F(LevelContent, EveryCountedLevelHasItsContent) {
    const std::set<std::string> commonSounds = SoundNames("xml/sounds.xml");
    const std::regex heroOnly(R"(only Morvane[^.]*finish)", std::regex::icase);
    const std::regex soundCall(R"(g_SoundManager\s*:\s*(Play|Stop|IsPlaying)\s*\(\s*['"]([^'"]+)['"])");
    std::vector<std::string> missing;
    for (const SLevelSet& set : kSets) {
        const int count = LevelCount(config, set.countKey);
        if (count < 1) missing.push_back(std::string("xml/config.xml: no positive \"") + set.countKey + "\"");
        pugi::xml_document balance;
        if (!Load(set.balance, balance)) missing.push_back(std::string(set.balance) + ": missing or not XML");
        std::map<int, pugi::xml_node> records;
        for (pugi::xml_node level : balance.child("levels").children("level"))
            records[level.attribute("id").as_int()] = level;

        for (int n = 1; n <= count; ++n) {
            const std::string id = std::to_string(n);
            const std::string what = std::string(set.name) + " " + id + ": ";
            const std::string folder = set.folder + id + "/";
            for (const char* file : {"scene.xml", "path.xml", "sounds.xml"}) {
                if (!fs.FileExists(folder + file)) missing.push_back(what + "no " + folder + file);
            }
            const std::set<std::string> ownSounds = SoundNames(folder + "sounds.xml");
            auto record = records.find(n);
            if (record == records.end()) {
                missing.push_back(what + "no balance record in " + set.balance);
            } else {
                for (const char* key : {"ambience", "ambience_2"}) {
                    const std::string sound = record->second.attribute(key).value();
                    if (!sound.empty() && !commonSounds.count(sound) && !ownSounds.count(sound))
                        missing.push_back(what + key + " \"" + sound + "\" is in no sound list");
                }
            }
            // Sounds the level's scripts play by name.
            for (const char* file : {"path.xml", "scene.xml"}) {
                const std::string text = FileText(folder + file);
                for (std::sregex_iterator m(text.begin(), text.end(), soundCall), end; m != end; ++m) {
                    const std::string sound = (*m)[2].str();
                    if (!commonSounds.count(sound) && !ownSounds.count(sound))
                        missing.push_back(what + file + " plays \"" + sound + "\", which is in no sound list");
                }
            }
            for (const std::string& picture : {std::string(set.sketch) + id + set.sketchExt,
                                               std::string(set.preview) + id + ".jpg",
                                               std::string(set.guide) + id + ".jpg"}) {
                if (!fs.FileExists(picture)) missing.push_back(what + "no picture " + picture);
            }
            for (const char* part : {"_hints", "_strategy"}) {
                const std::string text = set.textPrefix + id + part;
                if (!HasText(text)) missing.push_back(what + "no text \"" + text + "\"");
            }
            // The guide tells of the hero-only finish exactly where the balance asks for it.
            if (record != records.end()) {
                const bool heroFinish = std::string(record->second.attribute("only_hero_finish").value()) == "yes";
                const std::string texts = QVX::Utf16ToUtf8(strings.GetText(set.textPrefix + id + "_hints")) + " " +
                                          QVX::Utf16ToUtf8(strings.GetText(set.textPrefix + id + "_strategy"));
                const bool claimed = std::regex_search(texts, heroOnly);
                if (claimed != heroFinish)
                    missing.push_back(what + (heroFinish ? "the guide does not tell that only Morvane finishes"
                                                         : "the guide claims only Morvane finishes, the balance says no"));
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:" << Join(missing);
}

// A marker opens when its child index is at most the level to play, so level n's marker must be
// the map's direct child n; each counted level has one.
TEST_F(LevelContent, EveryMapMarkerStandsAtItsLevelsIndex) {
    std::vector<std::string> wrong;
    for (const SLevelSet& set : kSets) {
        const int count = LevelCount(config, set.countKey);
        pugi::xml_document map;
        if (!Load(set.map, map)) {
            wrong.push_back(std::string(set.map) + ": missing or not XML");
            continue;
        }
        std::set<int> marked;
        int index = 0;
        for (pugi::xml_node child : map.document_element().children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string type = child.attribute("type").value();
            if (type == "map_marker" || child.attribute("tag").as_int() == 100) {
                const std::string text = child.attribute("text").value();
                const int level = int(std::strtol(text.c_str(), nullptr, 0));
                const std::string what = std::string(set.map) + " child " + std::to_string(index) + " (\"" +
                                         child.attribute("name").value() + "\", " + set.name + " " + text + "): ";
                if (level < 1 || level > count) wrong.push_back(what + "no such level in the configured count");
                else if (!fs.FileExists(set.folder + std::to_string(level) + "/scene.xml"))
                    wrong.push_back(what + "the level's folder has no scene.xml");
                if (level != index) wrong.push_back(what + "stands at the wrong child index");
                if (!marked.insert(level).second) wrong.push_back(what + "a second marker of that level");
            }
            ++index;
        }
        for (int n = 1; n <= count; ++n) {
            if (!marked.count(n)) wrong.push_back(std::string(set.map) + ": no marker of " + set.name + " " + std::to_string(n));
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong:" << Join(wrong);
}

// The level preloader's edition mark is one of the edition's own files: the path the layout
// names is not a file of its own, the edition map turns it into one.
TEST_F(LevelContent, TheEditionMarkIsReadThroughTheEditionsMap) {
    const std::string asked = "images/level_preloader/edition_mark.png";
    const std::string real = editions.GetRealPath(asked);
    EXPECT_EQ(real, "images/editions/desktop_paid/edition_mark.png");
    EXPECT_TRUE(fs.FileExists(asked)) << "the remapped file is missing: build the sample_data target";
    QVX::CFileSystem plain{nullptr, kResources, MORVANE_GENERATED_DIR};
    EXPECT_FALSE(plain.FileExists(asked));
}

// The videos a level's layout shows are made by the build.
TEST_F(LevelContent, EveryVideoALevelShowsExists) {
    std::vector<std::string> missing;
    int videos = 0;
    for (const SLevelSet& set : kSets) {
        for (int n = 1; n <= LevelCount(config, set.countKey); ++n) {
            const std::string scene = set.folder + std::to_string(n) + "/scene.xml";
            pugi::xml_document doc;
            if (!Load(scene, doc)) continue;
            for (pugi::xpath_node v : doc.select_nodes("//*[@type='video']")) {
                ++videos;
                const std::string path = v.node().attribute("video").value();
                if (!fs.FileExists(path)) missing.push_back(scene + ": video \"" + path + "\"");
            }
        }
    }
    EXPECT_GE(videos, 1) << "no level shows a video";
    EXPECT_TRUE(missing.empty()) << Join(missing);
}

// Every tutorial step the game can open has its widget in the tutorial layout, and the texts its
// widget shows exist: the steps and next steps of the game's own table and its blockers, those
// the configuration sets up, and those the levels' scripts show.
TEST_F(LevelContent, EveryTutorialStepTheGameOpensHasItsWidgetAndTexts) {
    std::set<int> steps = {9,  10, 11, 12, 13, 18, 19, 20, 21, 22, 23, 24, 26, 28, 29, 30,
                           32, 33, 34, 35, 37, 38, 40, 41, 42, 45, 51};
    pugi::xml_document configDoc;
    ASSERT_TRUE(Load("xml/config.xml", configDoc));
    for (pugi::xml_node e : configDoc.document_element().children("element")) {
        const std::string id = e.attribute("id").value();
        int step = 0;
        char field[16] = {};
        if (std::sscanf(id.c_str(), "tutorial_%d_%15s", &step, field) != 2) continue;
        steps.insert(step);
        if (std::string(field) == "next") steps.insert(e.attribute("value").as_int());
    }
    const std::regex show(R"(ShowTutorial(WithNext)?\(\s*(\d+)\s*,[^,)]*(,\s*(\d+))?)");
    for (const SLevelSet& set : kSets) {
        for (int n = 1; n <= LevelCount(config, set.countKey); ++n) {
            for (const char* file : {"path.xml", "scene.xml"}) {
                const std::string all = FileText(set.folder + std::to_string(n) + "/" + file);
                for (std::sregex_iterator m(all.begin(), all.end(), show), end; m != end; ++m) {
                    steps.insert(std::stoi((*m)[2].str()));
                    if ((*m)[4].matched) steps.insert(std::stoi((*m)[4].str()));
                }
            }
        }
    }
    steps.erase(-1);
    steps.erase(999);

    pugi::xml_document layout;
    ASSERT_TRUE(Load("xml/screens/game/tutorial.xml", layout));
    std::vector<std::string> missing;
    for (int step : steps) {
        const pugi::xml_node widget = layout.document_element().find_child_by_attribute("tag", std::to_string(step).c_str());
        if (!widget) {
            missing.push_back("step " + std::to_string(step) + ": no widget");
            continue;
        }
        for (pugi::xpath_node t : widget.select_nodes(".//*[starts-with(@text, '#')]")) {
            const std::string id = t.node().attribute("text").value() + 1;
            if (!HasText(id)) missing.push_back("step " + std::to_string(step) + ": no text \"" + id + "\"");
        }
    }
    EXPECT_TRUE(missing.empty()) << Join(missing);
}
