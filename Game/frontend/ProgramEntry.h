#pragma once
#include <functional>
#include <string>

#include "core/GameApplication.h"
#include "managers/ScenesManager.h"

// The process entry: one copy only, then the application run. Returns the exit status:
// 0 after a normal quit (or after handing over to the running copy), 1 when start-up fails.
int ProgramEntry();

// Builds the application, gives it the game's names, sizes and handlers, and runs it until
// the window closes. False when the engine could not start.
bool RunApplication();
// The game's window sizes and data files on a new application (no sounds file: the preloader's
// loader thread reads the sounds).
void ConfigureApplication(QVX::CGameApplication& app);
// The game's handlers on the application: input, update, draw and after-draw, and with
// systemEvents the render and focus changes too (runs on a fake clock leave those out).
void InstallApplicationCallbacks(QVX::CGameApplication& app, bool systemEvents = true);
// The widget registry, then every layout and object type of the engine and the game; once, before
// the first widget.
void RegisterTypes();

// Fills the profile slots: as many as "players_count" asks (8 when absent), plus the default.
void SetupConfiguredPlayers(QVX::CGameApplication& app);

// Hands each scene's name and creator to add, in start-up order ("game" first); the scenes
// with buttons to other scenes switch through change.
using SceneSink = std::function<void(const std::string&, QVX::stratum::managers::CScenesManager::SceneCreator)>;
using SceneChange = std::function<void(const std::string&)>;
void RegisterScenes(const SceneSink& add, const SceneChange& change);
// Enters the game's scenes with the scenes manager by name.
void RegisterScenes(QVX::stratum::managers::CScenesManager& scenes);

// The application's callbacks, in slot order.
void OnApplicationInit();
void OnApplicationUpdate();
void OnApplicationDraw(QVX::CRenderState& state);
void OnApplicationAfterDraw();
void OnApplicationKeyDown(int key);
void OnApplicationKeyUp(int key);
void OnApplicationMouseMove();
void OnApplicationMouseDown(int button);
void OnApplicationMouseUp(int button);
void OnApplicationMouseWheel(int step);
void OnApplicationRenderChange(QVX::RenderChangeType type);
void OnApplicationFocusChange(QVX::FocusChangeType type);
