-- Keeps a number and the unit after it on one line ("3 s", "-18 dBFS", "50 %"), and a
-- dimension whole ("472 × 308 points"): the spaces between them become non-breaking ones,
-- so that no table cell or line ends in a bare number or a "×".
local units = {
  s = true, ms = true, dB = true, dBFS = true, LUFS = true, LU = true,
  Hz = true, kHz = true, MHz = true, VU = true, points = true, ["%"] = true,
}

local function unit_at_start(text)
  if text:sub(1, 1) == "%" then return "%" end
  return text:match("^(%a+)")
end

local function is_gap(inline)
  return inline.t == "Space" or inline.t == "SoftBreak"
end

local function ends_in_number(inline)
  return inline.t == "Str" and inline.text:match("%d$")
end

-- "472", " ", "×", " ", "308" at i: the two sides of a dimension.
local function dimension_at(inlines, i)
  if i + 4 > #inlines then return false end
  local times, right = inlines[i + 2], inlines[i + 4]
  return ends_in_number(inlines[i]) and is_gap(inlines[i + 1]) and times.t == "Str" and times.text == "×"
      and is_gap(inlines[i + 3]) and right.t == "Str" and right.text:match("^%d")
end

function Inlines(inlines)
  local i = 1
  while i + 2 <= #inlines do
    local number, gap, unit = inlines[i], inlines[i + 1], inlines[i + 2]
    if dimension_at(inlines, i) then
      -- Joined, and looked at again: the unit after the dimension is kept with it too.
      inlines[i] = pandoc.Str(number.text .. "\u{00A0}×\u{00A0}" .. inlines[i + 4].text)
      for _ = 1, 4 do table.remove(inlines, i + 1) end
    elseif ends_in_number(number) and is_gap(gap) and unit.t == "Str" and units[unit_at_start(unit.text) or ""] then
      inlines[i] = pandoc.Str(number.text .. "\u{00A0}" .. unit.text)
      table.remove(inlines, i + 1)
      table.remove(inlines, i + 1)
    else
      i = i + 1
    end
  end
  return inlines
end
