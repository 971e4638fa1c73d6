local m = g_GameHelper:ToMarket(this)
this:AddItemToQueue(1)
CMarket.AddItemToQueue(this, 2)
local g = g_GameHelper:GetGuardian('a') g:AddPoint(point0, 0.5, 0) g:AddPoint(point2, 1, 1) g:Run()
local n = CWalkingNPC() n:SetLayerOffset('3') n:Run() n:Deactivate()
local f = g_GameHelper:GetFunicularPoint('f') f.p1 = point1 f.p2 = point1 f.p1Pos = Vector(1, 2, 0) f.p2Pos = 3
g_Tasks:Add(E_TASK_WOOD) g_Tasks:Add(E_TASK_STONE, 2.5) g_Inventory:AddItem('x', {}) print(g_Inventory:GetItemCount(5))
g_ActionManager:TakeResource(this) g_ActionManager:TakeResource(nil)
this:HideResource(nil) this:Take() this:SetTaked(1) print(this:GetResourceId(), SLB.type(this:GetQuestMark()))
for i = 1, 50 do local p = SGamePoint() local r = CFunicularPoint() r.p2 = p local v = CInventory() end
CGuard(1) CPerson.Run(this) CMummy.GetPathObject(g) SGamePoint.x = 1
