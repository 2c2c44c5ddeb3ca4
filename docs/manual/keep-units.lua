-- Keeps a number and the unit after it on one line ("3 s", "-18 dBFS", "50 %"): the space
-- between them becomes a non-breaking one, so that no table cell or line ends in a bare number.
local units = {
  s = true, ms = true, dB = true, dBFS = true, LUFS = true, LU = true,
  Hz = true, kHz = true, MHz = true, VU = true, points = true, ["%"] = true,
}

local function unit_at_start(text)
  if text:sub(1, 1) == "%" then return "%" end
  return text:match("^(%a+)")
end

function Inlines(inlines)
  local i = 1
  while i + 2 <= #inlines do
    local number, gap, unit = inlines[i], inlines[i + 1], inlines[i + 2]
    if number.t == "Str" and (gap.t == "Space" or gap.t == "SoftBreak") and unit.t == "Str"
        and number.text:match("%d$") and units[unit_at_start(unit.text) or ""] then
      inlines[i] = pandoc.Str(number.text .. "\u{00A0}" .. unit.text)
      table.remove(inlines, i + 1)
      table.remove(inlines, i + 1)
    else
      i = i + 1
    end
  end
  return inlines
end
