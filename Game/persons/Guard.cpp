#include "persons/Guard.h"

CGuard* CGuard::Create() { return CreateWidget<CGuard>(); }
