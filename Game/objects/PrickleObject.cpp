/*
 * Makes prickly bushes; order, sound and fade come from the row "obstacle_prickle".
 */
#include "objects/PrickleObject.h"

CPrickleObject* CPrickleObject::Create() { return CreateWidget<CPrickleObject>(); }
