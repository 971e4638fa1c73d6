/*
 * Makes the snag through CreateWidget; CClipObstacleObject supplies all its behaviour.
 */
#include "objects/SnagObject.h"

CSnagObject* CSnagObject::Create() { return CreateWidget<CSnagObject>(); }
