/*
 * Makes quicksand; the row "obstacle_sand" names the base and planks images.
 */
#include "objects/QuicksandObject.h"

CQuicksandObject* CQuicksandObject::Create() { return CreateWidget<CQuicksandObject>(); }
