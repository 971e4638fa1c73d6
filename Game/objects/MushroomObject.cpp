/*
 * Makes mushroom piles; the image, order and ending come from CPlainResourceObject.
 */
#include "objects/MushroomObject.h"

CMushroomObject* CMushroomObject::Create() { return CreateWidget<CMushroomObject>(); }
