-- The sample scene's script, run with the scene as `this`: a leaf glides down the left side,
-- fades out, and a line is printed when both are done.
local leaf = CImageWidget()
leaf:SetTexture("images/samples/leaf.png")
leaf:SetPositionF(-380, -220, 0)
this:AddChild(leaf)

local queue = CActionQueue()
leaf:AddChild(queue)
queue:AddAction(CMoveToAction(leaf, 2, Vector(-380, 220)))
queue:AddAction(CHideAction(leaf, 1, -1))
queue:AddAction(CCallbackAction(function()
  print("sample scene: the leaf has moved and faded")
end))
