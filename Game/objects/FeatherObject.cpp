/*
 * Makes feather piles through CreateWidget; their behaviour comes from CPlainResourceObject.
 */
#include "objects/FeatherObject.h"

CFeatherObject* CFeatherObject::Create() { return CreateWidget<CFeatherObject>(); }
