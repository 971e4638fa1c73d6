/*
 * Makes the wood pile; only the image name sets it apart from other CPlainResourceObject piles.
 */
#include "objects/WoodObject.h"

CWoodObject* CWoodObject::Create() { return CreateWidget<CWoodObject>(); }
