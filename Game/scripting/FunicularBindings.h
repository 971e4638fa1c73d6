#pragma once

// g_GameHelper's CreateFunicularPoint, GetFunicularPoint, InitFuniculars and StartFunicular;
// the record class CFunicularPoint is bound with the other classes.
void RegisterFunicularBindings();
