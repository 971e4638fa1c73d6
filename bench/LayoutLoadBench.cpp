// Loading a flat layout of many sibling objects through the layout loader and a real cache.
// Adding one child must not cost a pass over all of its siblings.
#include <benchmark/benchmark.h>

#include <string>

#include "TempDir.h"
#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;

namespace {

// A resource folder of its own holding one layout of `count` siblings, a few of them on
// other layers so the order rules take part.
class FlatLayout {
public:
    explicit FlatLayout(int count) {
        std::string xml = "<root>";
        for (int i = 0; i < count; ++i) {
            xml += "<object type='container' name='o" + std::to_string(i) + "' x='" + std::to_string(i % 640) +
                   "' width='8' height='8'";
            if (i % 100 == 99) xml += " layer='" + std::to_string(i % 3) + "'";
            xml += "/>";
        }
        m_dir.Write("xml/flat.xml", xml + "</root>");
    }
    std::string Folder() const { return m_dir.Path().string(); }

private:
    TempDir m_dir;
};

void BM_LoadFlatLayout(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FlatLayout layout(count);
    QVX::CFileSystem fs(nullptr, layout.Folder());
    QVX::CTextureManager textures;
    QVX::CResourceManager cache(fs, &textures);
    QVX::SEngineServices services;
    services.cache = &cache;
    QVX::SEngineServices::Install(&services);
    for (auto _ : state) {
        CBaseWidget* root = CBaseWidget::Create();
        root->LoadFromXML("xml/flat.xml");
        if (root->GetChildren().size() != static_cast<size_t>(count)) state.SkipWithError("layout not loaded");
        state.PauseTiming();
        root->Destroy();
        CWidgetRegistry::GetInstance().Flush();
        state.ResumeTiming();
    }
    QVX::SEngineServices::Install(nullptr);
    state.counters["objects"] = count;
}
BENCHMARK(BM_LoadFlatLayout)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
