// A comic file from the fuzzer's bytes (missing elements, more subtitles than images, bad times,
// several roots) played on a layout that lacks some of its parts: the fade-in, every button,
// the skip question and its answers, and the frames' countdown to the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "../support/RecordingSounds.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "frontend/Comics.h"
#include "gameplay/ConfirmWindow.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/WidgetRegistry.h"
#include "ui/ButtonWidget.h"

namespace {

// The previous button and the subtitle are missing when the first byte is odd.
constexpr const char* kFullLayout =
    "<comics width='1024' height='768'><object type='container' tag='300'/>"
    "<object type='text' tag='400'/><object type='button' tag='100'/>"
    "<object type='button' tag='101'/><object type='button' tag='102'/></comics>";
constexpr const char* kPartLayout =
    "<comics><object type='button' tag='101'/><object type='button' tag='102'/></comics>";
constexpr const char* kDialog =
    "<window is_modal='1' esc='1'><object type='button' tag='100'/><object type='button' tag='101'/>"
    "<object type='button' tag='102'/><object type='text' tag='400'/><object type='text' tag='401'/>"
    "<object type='container' tag='200'/></window>";

QVX::CGameApplication& Application() {
    static QVX::CGameApplication* app = [] {
        auto* made = new QVX::CGameApplication();
        QVX::g_pApplication = made;
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        return made;
    }();
    return *app;
}

void Click(CComics* comic, int tag) {
    if (auto* button = comic->GetChildByTag(tag, true)) comic->OnButtonClicked(button, QVX::stratum::ui::ButtonEvent_Clicked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Application();
    const uint8_t choice = data[0];
    MemoryFileSystem fs;
    fs.files["xml/comics/fuzz.xml"].assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    fs.files[CComics::kLayout] = choice & 1 ? kPartLayout : kFullLayout;
    fs.files[CConfirmWindow::kLayout] = kDialog;
    {
        ResourceServices resources(fs);
        resources.UseRecordingRender();
        QVX::CLocalization strings;
        RecordingSounds sounds;
        resources.services.strings = &strings;
        resources.services.sounds = &sounds;
        QVX::SEngineServices::Install(&resources.services);
        CConfirmWindow* dialog = CConfirmWindow::GetShared();
        dialog->Init();

        QVX::stratum::ui::CBaseWidget* parent = QVX::stratum::ui::CBaseWidget::Create();
        CComics* comic = CComics::Create();
        int ends = 0;
        comic->Play("xml/comics/fuzz.xml");
        comic->SetEndCallback([&ends] { ++ends; });
        parent->AddChild(comic);
        for (int step = 0; step < 40; ++step) {
            auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
            if (!registry.IsLive(comic)) break;
            switch ((choice >> 1) + step) {
                case 3: Click(comic, CComics::kNextTag); break;
                case 5: Click(comic, CComics::kPreviousTag); break;
                case 7: Click(comic, CComics::kNextTag); Click(comic, CComics::kNextTag); break;
                case 9: comic->AskSkip(); break;
                case 12: comic->OnSkipCancelled(); break;
                case 14: comic->AskSkip(); comic->OnSkipConfirmed(); break;
                default: break;
            }
            parent->Update(0.25f);
            parent->ApplyPendingChanges();
            registry.Flush();
        }
        // An end callback runs at most once.
        if (ends > 1) __builtin_trap();
        // A question left open closes here, so the next run finds the shared dialog idle.
        if (dialog->IsBusy()) {
            if (dialog->IsShown()) dialog->Hide();
            for (int i = 0; i < 20 && dialog->IsBusy(); ++i) dialog->Update(0.1f);
        }
        if (dialog->GetParent()) dialog->GetParent()->RemoveChild(dialog);
        dialog->DestroyChildren();
        parent->Destroy();
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
    }
    return 0;
}
