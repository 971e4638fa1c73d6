#pragma once

// The funicular links as scripts see them: the record class CFunicularPoint with its five
// properties, and g_GameHelper's CreateFunicularPoint, GetFunicularPoint, InitFuniculars and
// StartFunicular.
void RegisterFunicularBindings();
