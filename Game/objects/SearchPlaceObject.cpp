#include "objects/SearchPlaceObject.h"

CSearchPlaceObject* CSearchPlaceObject::Create() { return CreateWidget<CSearchPlaceObject>(); }

void CSearchPlaceObject::Show(bool instant) { (void)instant; }

void CSearchPlaceObject::Hide() { SetTaked(true); }
