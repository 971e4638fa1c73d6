/*
 * Makes rocks; the row "obstacle_rock" gives the clips, sound and booster.
 */
#include "objects/RockObject.h"

CRockObject* CRockObject::Create() { return CreateWidget<CRockObject>(); }
