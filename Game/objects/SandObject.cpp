/*
 * Makes sand piles; CPlainResourceObject does the drawing and the taking.
 */
#include "objects/SandObject.h"

CSandObject* CSandObject::Create() { return CreateWidget<CSandObject>(); }
