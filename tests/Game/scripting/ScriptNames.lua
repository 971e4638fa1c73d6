-- Every script name of the game's classes, by class. The driver calls each with objects that are
-- not of its class; every call must fail with the binder's message.
script_names = {
  {"SGamePoint", {}},
  {"CFunicularPoint", {}, {"building", "p1", "p2", "p1Pos", "p2Pos"}},
  {"CGameLuaHelper", {
    "SetHousePoint", "SetMorvanePoint", "SetFinishPoint", "Finish", "SetManualFinish", "SetJumpPoint",
    "SetLadderPoint", "InitResources", "ToMarket", "ToMorvane", "ToIfrit", "ToScripted", "ToSearchPlace",
    "ToMainBuilding", "CreateGuardian", "GetGuardian", "CreateMummy", "GetMummy", "CreateFunicularPoint",
    "GetFunicularPoint", "InitFuniculars", "CreateWalkingNPC", "GetWalkingNPC", "GetMorvane",
    "ChangeMorvaneSkin", "ActivateBooster", "UnwearBooster", "WearBooster", "ActivateFrenky",
    "ActivateFrenkyFast", "StartFunicular"}},
  {"CDialogWindow", {"InitDialog", "AddRemark", "AddRemarkWithOppositeChange", "ShowDelayed", "SetBG"}},
  {"CQuestMark", {"SetReady", "SetUnready", "SetInstantReady", "SetComplete"}},
  {"CBasePathObject", {
    "SetResourceId", "GetResourceId", "UpdateRequirements", "SetTaked", "GetObjectContainer", "HideResource",
    "GetQuestMark", "ActivateQuestMark", "DeActivateQuestMark", "SetAfterTakeScript", "SetShowInfoPanel",
    "Take"}},
  {"CScriptedObject", {"SetObstacle", "SetHitSound"}},
  {"CSearchPlaceObject", {"Show", "Hide"}},
  {"CIfritPathObject", {"Crash"}},
  {"CMainBuilding", {"AddItemToQueue", "SetParachutePos"}},
  {"CMummyPathObject", {}},
  {"CMarket", {"AddItemToQueue"}},
  {"CPerson", {"GetFieldLayer", "SetFieldLayer", "SwitchFieldLayer"}},
  {"CMorvane", {"ConvertToBat", "ChangeSkin"}},
  {"CGuard", {"AddPoint", "Run", "Deactivate"}},
  {"CMummy", {"AddPoint", "Run", "GetPathObject"}},
  {"CWalkingNPC", {"AddPoint", "Run", "SetSkin", "Deactivate", "SetLayerOffset"}},
  {"CGameActionManager", {
    "TakeResource", "CustomAction", "RepairBuilding", "Paint", "MorvaneCustomAction",
    "MorvaneCustomWithIdleAction", "MorvaneSuper", "MorvaneHoover", "MorvaneResearch", "MasterRepair",
    "MasterCarry", "FrenkyAttack", "FrenkyAttackDangerous", "FrenkyRepair", "RemoveAcid", "RemoveTower"}},
  {"CGameTasks", {"CompleteCustom", "Complete", "AddCustom", "Add"}},
  {"CInventory", {"GetItem", "GetItemCount", "AddItem"}},
}

-- Prints one line for each name that is missing or does not fail as it must; `wrong` is a list
-- of {label, object} pairs (an object may be nil).
function check_script_names(wrong)
  local failures = 0
  local function fail(text)
    print("FAIL " .. text)
    failures = failures + 1
  end
  local function expect(what, message, fn, ...)
    local ok, err = pcall(fn, ...)
    if ok or err ~= message then fail(what .. ": " .. tostring(err)) end
  end
  local record = getmetatable(CFunicularPoint())
  for _, row in ipairs(script_names) do
    local name, methods, properties = row[1], row[2], row[3] or {}
    local class = SLB[name]
    if class == nil then fail("missing class " .. name) end
    for _, method in ipairs(class and methods or {}) do
      local fn = class[method]
      if type(fn) ~= "function" then fail("missing " .. name .. ":" .. method) end
      for _, pair in ipairs(type(fn) == "function" and wrong or {}) do
        if SLB.type(pair[2]) ~= name then
          expect(name .. ":" .. method .. " on " .. pair[1], "Invalid object for this method", fn, pair[2], 1, 2)
        end
      end
    end
    for _, property in ipairs(properties) do
      for _, pair in ipairs(wrong) do
        expect(name .. "." .. property .. " read on " .. pair[1], "Invalid object to get a property from",
               record.__index, pair[2], property)
        expect(name .. "." .. property .. " write on " .. pair[1], "Invalid object to set a property from",
               record.__newindex, pair[2], property, nil)
      end
    end
  end
  print("failures " .. failures)
end
