/*
 * Creates lightning piles through the widget factory, as CreateWidget befriends them.
 */
#include "objects/LightningObject.h"

CLightningObject* CLightningObject::Create() { return CreateWidget<CLightningObject>(); }
