/*
 * Builds the object through CreateWidget, since its constructor is private.
 */
#include "objects/AcidLuxObject.h"

CAcidLuxObject* CAcidLuxObject::Create() { return CreateWidget<CAcidLuxObject>(); }
