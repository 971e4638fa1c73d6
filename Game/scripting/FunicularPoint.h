#pragma once
#include "core/Vector.h"

struct SGamePoint;
class CBasePathObject;

// One funicular link a level script sets up: the building that carries, the road points at its
// two ends and where its wagon stands at each.
struct CFunicularPoint {
    CBasePathObject* building = nullptr;
    SGamePoint* p1 = nullptr;
    SGamePoint* p2 = nullptr;
    QVX::Vector p1Pos;
    QVX::Vector p2Pos;
};
