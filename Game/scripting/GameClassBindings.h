#pragma once

// The game's classes as scripts see them, in the order CGameLuaHelper::RegisterClasses binds
// them; each group is bound completely before the next.

// SGamePoint and CFunicularPoint: plain records, made by scripts until the next level reset.
void RegisterRecordClasses();
// CDialogWindow and CQuestMark.
void RegisterWindowClasses();
// CBasePathObject and the field objects scripts reach: CScriptedObject, CSearchPlaceObject,
// CIfritPathObject, CMainBuilding, CMummyPathObject and CMarket.
void RegisterFieldObjectClasses();
// CPerson, CMorvane, CGuard, CMummy and CWalkingNPC.
void RegisterPersonClasses();
// The goal types and resource indexes as numbers.
void SetNumericGlobals();
// CGameActionManager, CGameTasks and CInventory.
void RegisterGameplayClasses();
