/*
 * Binds CSoundManager to Lua and publishes the application's own instance as g_SoundManager. A
 * script that constructs one gets a separate manager on a null audio device, whatever arguments it
 * passes.
 */
#include <lua.hpp>

#include "core/GameApplication.h"
#include "core/SoundManager.h"
#include "platform/NullAudioDevice.h"
#include "scripting/ClassBuilder.h"
#include "scripting/EngineBindings.h"

namespace QVX::stratum::scripting {

namespace {

// Knows no sounds and never touches the sound hardware; scripts use g_SoundManager.
CSoundManager* LuaNewSoundManager() { return new CSoundManager(platform::CreateNullAudioDevice()); }

bool Always(void*) { return true; }

}  // namespace

void BindSound(lua_State* L) {
    CClassBuilder<CSoundManager>("CSoundManager")
        .CreatorIgnoringArguments(&LuaNewSoundManager)
        .Collectable(&Always)
        .Method("Play", &CSoundManager::Play)
        .Method("IsPlaying", &CSoundManager::IsPlaying)
        .Method("Stop", &CSoundManager::Stop);
    // Comes after the binding because pushing an object needs its class; a null manager becomes
    // nil.
    PushObject(L, CGameApplication::GetSoundManager());
    lua_setglobal(L, "g_SoundManager");
}

}  // namespace QVX::stratum::scripting
