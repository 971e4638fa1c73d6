#include "scripting/IfritBindings.h"

#include "objects/BasePathObject.h"
#include "objects/IfritPathObject.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

// The object as the ifrit; nil for any other object.
CIfritPathObject* ToIfrit(CGameLuaHelper* helper, CBasePathObject* object) {
    (void)helper;
    return dynamic_cast<CIfritPathObject*>(object);
}

}  // namespace

void RegisterIfritBindings() {
    using QVX::stratum::scripting::CClassBuilder;
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper").Method("ToIfrit", &ToIfrit);
}
