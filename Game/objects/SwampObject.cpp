/*
 * Makes the swamp through CreateWidget; CImageObstacleObject supplies all its behaviour.
 */
#include "objects/SwampObject.h"

CSwampObject* CSwampObject::Create() { return CreateWidget<CSwampObject>(); }
