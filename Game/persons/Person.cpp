#include "persons/Person.h"

#include "core/Logger.h"
#include "gameplay/GameAction.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"

namespace {

CField* CurrentField(const char* operation) {
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) return &scene->GetField();
    QVX::GetLog().WriteError(std::string("Person: ") + operation + " outside a level");
    return nullptr;
}

}  // namespace

CPerson::~CPerson() = default;

void CPerson::PlaceAtPoint(int pointId) {
    CField* field = CurrentField("PlaceAtPoint");
    SGamePoint* point = field ? field->GetPoint(pointId) : nullptr;
    if (!point) return;
    m_currentPointId = point->id;
    SetPosition(point->position);
}

void CPerson::GoToPoint(int pointId, float speed) {
    CField* field = CurrentField("GoToPoint");
    if (!field) return;
    SetPath(field->FindPath(m_currentPointId, pointId), speed);
}

void CPerson::SetPath(const std::vector<int>& route, float speed) {
    m_speed = speed;
    if (route.size() < 2) {
        m_path.clear();
        return;
    }
    m_path = route;
}
