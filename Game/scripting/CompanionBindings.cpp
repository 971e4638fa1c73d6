/*
 * Lets a level script call the companion onto a road point. Both script methods pass the point
 * through one check that yields the level's field, then hand the same point to that field.
 */
#include "scripting/CompanionBindings.h"

#include <stdexcept>
#include <string>

#include "gameplay/Field.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "scripting/ClassBuilder.h"
#include "scripting/GameLuaHelper.h"

namespace {

using QVX::stratum::scripting::CClassBuilder;

// Throws, which the binder turns into a script error, unless the point is one of the level's.
CField& FieldOf(SGamePoint* point, const char* method) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) throw std::runtime_error(std::string(method) + ": no level is being played");
    CField& field = scene->GetField();
    const auto& points = field.GetPoints();
    // Null and range are tested before the id serves as an index. With 10 points, id 10 fails the
    // range test, and id 4 passes only if slot 4 holds this very pointer, so a separate point with
    // the same id is refused.
    if (!point || point->id < 0 || static_cast<size_t>(point->id) >= points.size() || points[size_t(point->id)] != point)
        throw std::runtime_error(std::string(method) + ": not a road point of the level");
    return field;
}

void ActivateFrenky(CGameLuaHelper* helper, SGamePoint* point) {
    (void)helper;
    FieldOf(point, "ActivateFrenky").ActivateFrenky(point);
}

void ActivateFrenkyFast(CGameLuaHelper* helper, SGamePoint* point) {
    (void)helper;
    FieldOf(point, "ActivateFrenkyFast").ActivateFrenkyFast(point);
}

}  // namespace

void RegisterCompanionBindings() {
    CClassBuilder<CGameLuaHelper>("CGameLuaHelper")
        .Method("ActivateFrenky", &ActivateFrenky)
        .Method("ActivateFrenkyFast", &ActivateFrenkyFast);
}
