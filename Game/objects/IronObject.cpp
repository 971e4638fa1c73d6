/*
 * Creates iron piles; the constructor's image name sets them apart.
 */
#include "objects/IronObject.h"

CIronObject* CIronObject::Create() { return CreateWidget<CIronObject>(); }
