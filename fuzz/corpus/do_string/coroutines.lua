local co = coroutine.wrap(function(a) while true do a = coroutine.yield(a + 1) end end)
for i = 1, 5 do co(i) end
