/*
 * Makes gold boulders through CreateWidget; behaviour comes from the clip obstacle base.
 */
#include "objects/BoulderGoldObject.h"

CBoulderGoldObject* CBoulderGoldObject::Create() { return CreateWidget<CBoulderGoldObject>(); }
