/*
 * Makes pits; their order, sound and final fade come from the row "obstacle_pit".
 */
#include "objects/PitObject.h"

CPitObject* CPitObject::Create() { return CreateWidget<CPitObject>(); }
