/*
 * Makes berry piles through CreateWidget, which can reach the private constructor.
 */
#include "objects/BerryObject.h"

CBerryObject* CBerryObject::Create() { return CreateWidget<CBerryObject>(); }
