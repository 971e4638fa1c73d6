local function try(f) print(pcall(f)) end
local market = nil
for _, o in ipairs({this}) do market = g_GameHelper:ToMarket(o) end
try(function() this:AddItemToQueue(1) end)
try(function() CMarket.AddItemToQueue(this, 2) end)
try(function() local g = g_GameHelper:GetGuardian('a') g:AddPoint(point0, 0.5, 0) g:AddPoint(point2, 1, 1) g:Run() end)
try(function() local n = CWalkingNPC() n:SetLayerOffset('3') n:Run() n:Deactivate() end)
try(function() local f = g_GameHelper:GetFunicularPoint('f') f.p1 = point1 f.p2 = point1 f.p1Pos = Vector(1, 2) f.p2Pos = 3 end)
try(function() g_Tasks:Add(E_TASK_WOOD) end)
try(function() g_Tasks:Add(E_TASK_STONE, 2.5) g_Inventory:AddItem('x', {}) return g_Inventory:GetItemCount(5) end)
try(function() return g_ActionManager:TakeResource(this), g_ActionManager:TakeResource(nil) end)
try(function() this:HideResource(nil) end)
try(function() this:Take() this:SetTaked(1) return this:GetResourceId(), SLB.type(this:GetQuestMark()) end)
try(function() for i = 1, 50 do local p = SGamePoint() local r = CFunicularPoint() r.p2 = p local v = CInventory() end end)
try(function() CGuard(1) end)
try(function() CPerson.Run(this) end)
try(function() g_GameHelper.SetJumpPoint(point0) end)
try(function() return market end)
