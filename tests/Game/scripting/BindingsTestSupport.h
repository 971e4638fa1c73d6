#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemoryFileSystem.h"
#include "ScriptedLevelTest.h"
#include "core/Vector.h"
#include "gameplay/Field.h"
#include "gameplay/GamePoint.h"
#include "scripting/ScriptManager.h"

namespace bindings_test {

// The Lua errors among a run's error lines.
inline std::vector<std::string> ScriptErrors(const std::string& output) {
    std::vector<std::string> errors;
    for (const std::string& line : scripted_level::ErrorLines(output))
        if (line.find("LUA") != std::string::npos) errors.push_back(line);
    return errors;
}

// A scripted level reading from memory, with the widgets it keeps and its scripts' output.
class BindingsTest : public scripted_level::ScriptedLevelTest {
protected:
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override { return std::make_unique<MemoryFileSystem>(); }
    template <class T>
    T* Keep(T* widget) {
        made.push_back(widget);
        return widget;
    }
    // What the script printed.
    static std::string Run(const std::string& text) {
        testing::internal::CaptureStdout();
        QVX::stratum::scripting::CScriptManager::GetInstance().RunScript(nullptr, text);
        return testing::internal::GetCapturedStdout();
    }
    // The scene's road on a "persons" layer: `count` points `spacing` apart on a line, each
    // linked to the next (and back with `bothWays`), known to the scripts as point0, point1 ...
    CField& MakeRoad(int count, float spacing, bool bothWays) {
        CField& road = scene->GetField();
        road.SetFieldLayer(Make("persons"));
        for (int i = 0; i < count; ++i) road.AddPoint(QVX::Vector(spacing * float(i), 0.0f, 0.0f));
        for (int i = 0; i + 1 < count; ++i) {
            road.AddLink(i, i + 1);
            if (bothWays) road.AddLink(i + 1, i);
        }
        for (int i = 0; i < count; ++i) {
            const std::string name = "point" + std::to_string(i);
            QVX::stratum::scripting::CScriptManager::GetInstance().SetGlobal<SGamePoint>(name.c_str(),
                                                                                         road.GetPoints()[size_t(i)]);
        }
        return road;
    }
};

}  // namespace bindings_test
