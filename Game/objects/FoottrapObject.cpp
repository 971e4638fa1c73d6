/*
 * Makes foot traps through CreateWidget, as the constructor is private.
 */
#include "objects/FoottrapObject.h"

CFoottrapObject* CFoottrapObject::Create() { return CreateWidget<CFoottrapObject>(); }
