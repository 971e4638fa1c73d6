/*
 * Makes dead tree obstacles through CreateWidget, as the constructor is private.
 */
#include "objects/DeadTreeObject.h"

CDeadTreeObject* CDeadTreeObject::Create() { return CreateWidget<CDeadTreeObject>(); }
