kept_point = kept_point or SGamePoint()
kept_items = kept_items or CInventory()
kept_record = kept_record or g_GameHelper:GetFunicularPoint('k')
kept_tasks = kept_tasks or g_Tasks
kept_this = kept_this or this
print(pcall(function() return kept_record.p1 end), pcall(function() kept_items:AddItem('x', 1) end))
print(pcall(function() kept_tasks:Add(1, 1) end), pcall(function() return kept_this:GetResourceId() end))
g_GameHelper:SetJumpPoint(kept_point)
