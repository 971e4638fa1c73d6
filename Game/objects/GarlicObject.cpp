/*
 * Creation of the garlic obstacle; its behaviour comes from the image obstacle base.
 */
#include "objects/GarlicObject.h"

CGarlicObject* CGarlicObject::Create() { return CreateWidget<CGarlicObject>(); }
