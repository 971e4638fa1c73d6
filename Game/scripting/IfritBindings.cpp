#include "scripting/IfritBindings.h"

#include "objects/BasePathObject.h"
#include "objects/IfritPathObject.h"
#include "scripting/ClassBuilder.h"

void RegisterIfritBindings() {
    using QVX::stratum::scripting::CClassBuilder;
    CClassBuilder<CIfritPathObject>("CIfritPathObject")
        .Tracked()
        .Base<CBasePathObject>()
        .Creator(&CIfritPathObject::Create)
        .Method("Crash", &CIfritPathObject::Crash);
}
