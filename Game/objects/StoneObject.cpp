/*
 * Makes the stone pile; only the image name sets it apart from other CPlainResourceObject piles.
 */
#include "objects/StoneObject.h"

CStoneObject* CStoneObject::Create() { return CreateWidget<CStoneObject>(); }
