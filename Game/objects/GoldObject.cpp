/*
 * Creation of the gold pile; the plain resource base does the rest.
 */
#include "objects/GoldObject.h"

CGoldObject* CGoldObject::Create() { return CreateWidget<CGoldObject>(); }
