local t = {} for i = 1, 10 do t[#t + 1] = i * 2 end
local s = table.concat(t, ',') assert(#s > 0)
x = string.format('%d %s %5.2f', 3, 'a', 1.5)
local ok, err = pcall(error, 'boom') y = string.gsub('abc', '%w', '%0%0')
