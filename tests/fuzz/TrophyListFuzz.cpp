// A trophy file from the fuzzer's bytes, read by a new profile's reset and by the trophy list,
// which is built and opened for that profile: the list holds every trophy of the file, two to a
// row, and the profile keeps every record it had.
#include <cstddef>
#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/GameApplication.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SetupPlayers.h"
#include "frontend/TrophyListElement.h"
#include "frontend/TrophyListWindow.h"
#include "managers/WidgetRegistry.h"

namespace {

// The sample layouts' structure, without pictures or fonts.
constexpr const char* kWindowLayout =
    "<window width='880' height='680'><object type='list' tag='1000' width='800' height='500'/>"
    "<object type='slider' tag='101'/><object type='text' tag='400' text='%s of %v %s'/>"
    "<object type='button' tag='100'/></window>";
// One row holds two cells, tags 1000 and 1001, which is the pairing the row count check below
// relies on.
constexpr const char* kElementLayout =
    "<row width='800' height='140'>"
    "<object type='image' tag='1000' width='390' height='140'><object type='image' tag='200'/>"
    "<object type='image' tag='201'/><object type='text' tag='400'/><object type='text' tag='401'/></object>"
    "<object type='image' tag='1001' width='390' height='140'><object type='image' tag='200'/>"
    "<object type='text' tag='400'/><object type='text' tag='401'/></object></row>"
    "<elements><element id='open_bg_path' type='string' value='open.png'/></elements>";

// The application and its players are made once and outlive every input, so the caller has to
// reset the profile before using it. The result is null when the current player is not a
// CRunnerPlayer.
CRunnerPlayer* Profile() {
    static QVX::CGameApplication* app = [] {
        auto* made = new QVX::CGameApplication();
        QVX::g_pApplication = made;
        made->GetConfigStore().SetBool("cheats", true);
        SetupPlayers(made->GetPlayers(), 1);
        return made;
    }();
    return dynamic_cast<CRunnerPlayer*>(app->GetPlayers().GetCurrentPlayer());
}

// Counts the trophies straight from the file, as a figure to hold against the window's rows. Only
// direct children of the root element count; a resource that is absent, of another type or failed
// to parse gives 0, so the window must then show no rows.
size_t ListedTrophies(QVX::CResourceManager& cache) {
    size_t n = 0;
    QVX::IResource* resource = cache.GetResource(CTrophyListWindow::kTrophiesFile);
    if (auto* xml = dynamic_cast<QVX::CXMLResource*>(resource); xml && xml->GetParseResult())
        for (const pugi::xml_node trophy : xml->GetDocument().document_element().children("trophy")) {
            (void)trophy;
            ++n;
        }
    // Pairs with GetResource above, also when the parse failed, so this count leaves no reference
    // of its own in the cache.
    if (resource) cache.ReleaseResource(resource);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFileSystem fs;
    fs.files[CTrophyListWindow::kTrophiesFile].assign(reinterpret_cast<const char*>(data), size);
    fs.files[CTrophyListWindow::kLayout] = kWindowLayout;
    fs.files[CTrophyListElement::kLayout] = kElementLayout;
    ResourceServices resources(fs);
    CRunnerPlayer* profile = Profile();
    if (!profile) __builtin_trap();
    // The profile still carries the previous input's state; the reset has to follow the setup of
    // the files and services, since it reads this input's trophy file.
    profile->Reset();
    // A copy, not a reference: the map read after Show would otherwise be compared with itself and
    // no change could show.
    const std::map<std::string, STrophyState> before = profile->GetTrophies(profile->GetMode());

    CTrophyListWindow* window = CTrophyListWindow::GetInstance();
    window->Show();
    const size_t n = ListedTrophies(resources.cache);
    // Half the trophies, rounded up: 5 give 2 + 1 = 3 rows, 4 give 2, and none gives 0.
    if (window->GetRows().size() != n / 2 + n % 2) __builtin_trap();
    const std::map<std::string, STrophyState>& after = profile->GetTrophies(profile->GetMode());
    // The check runs one way: records added while the window opens are accepted, but a lost one,
    // or a changed done or count, traps.
    for (const auto& [id, state] : before) {
        const auto it = after.find(id);
        if (it == after.end() || it->second.done != state.done || it->second.count != state.count) __builtin_trap();
    }
    // The shared window goes first, then the registry is flushed, and the cache drops what is
    // unused last, while the services still exist. Without this release the next input could meet
    // a window built from this file.
    CTrophyListWindow::ReleaseShared();
    QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
    resources.cache.ReleaseUnused();
    return 0;
}
