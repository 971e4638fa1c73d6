#include "editor/OutsideScriptEditor.h"

bool COutsideScriptEditor::Edit(const std::vector<SScript>&, const std::vector<std::string>&) { return false; }

std::string COutsideScriptEditor::ScratchFolder() { return {}; }
