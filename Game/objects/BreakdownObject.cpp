/*
 * Makes rubble heaps through CreateWidget; the clip obstacle base does the rest.
 */
#include "objects/BreakdownObject.h"

CBreakdownObject* CBreakdownObject::Create() { return CreateWidget<CBreakdownObject>(); }
