local mt = { __index = function(t, k) return k end, __call = function() return 1 end }
local o = setmetatable({}, mt) local v = o.name .. o() 
