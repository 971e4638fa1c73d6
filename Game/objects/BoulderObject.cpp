/*
 * Makes boulders through CreateWidget; the constructor's key sets them apart.
 */
#include "objects/BoulderObject.h"

CBoulderObject* CBoulderObject::Create() { return CreateWidget<CBoulderObject>(); }
