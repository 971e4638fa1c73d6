/*
 * Makes the stalk through CreateWidget; CImageObstacleObject supplies all its behaviour.
 */
#include "objects/StruchokObject.h"

CStruchokObject* CStruchokObject::Create() { return CreateWidget<CStruchokObject>(); }
