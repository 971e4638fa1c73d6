// Loading a flat layout of many sibling objects through the layout loader and a real cache.
// Adding one child must not cost a pass over all of its siblings.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetResources.h"

using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::SWidgetResources;

namespace {

// A resource folder of its own holding one layout of `count` siblings, a few of them on
// other layers so the order rules take part.
class FlatLayout {
public:
    explicit FlatLayout(int count)
        : m_dir(std::filesystem::temp_directory_path() / ("morvane_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_dir / "xml");
        std::ofstream out(m_dir / "xml" / "flat.xml");
        out << "<root>";
        for (int i = 0; i < count; ++i) {
            out << "<object type='container' name='o" << i << "' x='" << i % 640 << "' width='8' height='8'";
            if (i % 100 == 99) out << " layer='" << i % 3 << "'";
            out << "/>";
        }
        out << "</root>";
    }
    ~FlatLayout() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::string Folder() const { return m_dir.string(); }

private:
    std::filesystem::path m_dir;
};

void BM_LoadFlatLayout(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FlatLayout layout(count);
    QVX::CFileSystem fs(nullptr, layout.Folder());
    QVX::CTextureManager textures;
    QVX::CResourceManager cache(fs, &textures);
    SWidgetResources resources;
    resources.cache = &cache;
    SWidgetResources::Set(&resources);
    for (auto _ : state) {
        CBaseWidget* root = CBaseWidget::Create();
        root->LoadFromXML("xml/flat.xml");
        if (root->GetChildren().size() != static_cast<size_t>(count)) state.SkipWithError("layout not loaded");
        state.PauseTiming();
        root->Destroy();
        CWidgetRegistry::GetInstance().Flush();
        state.ResumeTiming();
    }
    SWidgetResources::Set(nullptr);
    state.counters["objects"] = count;
}
BENCHMARK(BM_LoadFlatLayout)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
