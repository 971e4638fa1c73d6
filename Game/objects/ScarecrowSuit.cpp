/*
 * Makes the pile through CreateWidget; CPlainResourceObject supplies all its behaviour.
 */
#include "objects/ScarecrowSuit.h"

CScarecrowSuit* CScarecrowSuit::Create() { return CreateWidget<CScarecrowSuit>(); }
