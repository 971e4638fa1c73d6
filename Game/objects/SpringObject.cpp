/*
 * Makes the spring pile; beyond its image name it adds nothing to CPlainResourceObject.
 */
#include "objects/SpringObject.h"

CSpringObject* CSpringObject::Create() { return CreateWidget<CSpringObject>(); }
