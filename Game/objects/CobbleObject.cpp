/*
 * Makes cobble obstacles through CreateWidget, since the constructor is private.
 */
#include "objects/CobbleObject.h"

CCobbleObject* CCobbleObject::Create() { return CreateWidget<CCobbleObject>(); }
