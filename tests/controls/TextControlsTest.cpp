// The readout and the editable label.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/IVEditableTextControlQx.h"
#include "controls/IVTextControlQx.h"
#include "framework/graphics/ITextEntryControl.h"

using namespace qxtest;

// The readout starts at "-144.0", and each case sets a new text and then ticks the editor, so
// every case starts clean. Setting "-144.0" again leaves it clean, "-12.5" marks it, and the same
// "-12.5" again does not. A null pointer is read back as "", so after "" it counts as no change.
TEST(TextControl, OnlyADifferentTextMarksTheReadoutForRedraw)
{
  struct Case
  {
    const char* next;
    bool dirty;
  };
  const Case cases[] = {{"-144.0", false}, {"-12.5", true}, {"-12.5", false}, {"", true}, {nullptr, false}, {"-INF", true}};
  ControlTestDelegate dlg;
  TestBitmaps res;
  IVTextControlQx* readout = nullptr;
  TestEditor ed(dlg, res, 100, 40, [&](IGraphics& g) {
    readout = static_cast<IVTextControlQx*>(g.AttachControl(
      new IVTextControlQx(IRECT(0, 0, 100, 40), "-144.0", IText(12.f, COLOR_WHITE), COLOR_TRANSPARENT, false)));
  });
  for (const Case& c : cases)
  {
    ASSERT_FALSE(readout->IsDirty());
    readout->SetStr(c.next);
    EXPECT_EQ(readout->IsDirty(), c.dirty) << (c.next ? c.next : "null");
    EXPECT_STREQ(readout->GetStr(), c.next ? c.next : "");
    ed.Tick();
  }
  // Setting the readout's text never reaches the delegate as a parameter change or a command.
  EXPECT_TRUE(dlg.Deliveries().empty());
}

TEST(TextControl, ReadoutIgnoresClicksAndTheLabelTakesThemWithAnyButton)
{
  ControlTestDelegate dlg;
  TestBitmaps res;
  IVTextControlQx* readout = nullptr;
  IVEditableTextControlQx* label = nullptr;
  TestEditor ed(dlg, res, 200, 100, [&](IGraphics& g) {
    readout = static_cast<IVTextControlQx*>(
      g.AttachControl(new IVTextControlQx(IRECT(0, 0, 100, 40), "-144.0", IText(), COLOR_TRANSPARENT, false)));
    label = static_cast<IVEditableTextControlQx*>(
      g.AttachControl(new IVEditableTextControlQx(IRECT(0, 50, 200, 80), "Bass", IText(), COLOR_TRANSPARENT, false, 37)));
  });
  // The point (50, 20) is inside the readout, yet no control is found there, so a click passes
  // over the readout.
  EXPECT_EQ(ed.G().GetMouseControl(50, 20), nullptr);
  // Plain left, right only, and left with Shift and Control held: each of them opens the label's
  // entry.
  for (const IMouseMod& mod : {IMouseMod(true), IMouseMod(false, true), IMouseMod(true, false, true, true)})
  {
    ed.Click(label->GetRECT(), mod);
    ITextEntryControl* entry = ed.G().GetTextEntryControl();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsOpen());
    EXPECT_EQ(entry->GetEditedText(), "Bass");
    EXPECT_EQ(entry->GetRECT(), label->GetRECT());
    EXPECT_EQ(ed.G().GetControlInTextEntry(), label);
    // Escape closes the entry, so the next press opens it afresh; the key counts as handled.
    EXPECT_TRUE(ed.G().OnKeyDown(0, 0, IKeyPress("", kVK_ESCAPE)));
  }
  EXPECT_TRUE(dlg.Deliveries().empty());
}

// The entry length cuts the stored text: at 16, "Room Microphones Left" becomes "Room
// Microphones", and at 7, "Abcdefghij" becomes "Abcdefg". A command of -1 stores the text but
// sends nothing, and Escape keeps "Bass".
TEST(TextControl, ACommittedLabelIsStoredBeforeItsCommandAndACancelChangesNothing)
{
  struct Case
  {
    std::string typed;
    int finalKey;
    int command;
    int length;
    std::string stored;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
    {"Drum Bus", kVK_RETURN, 37, 16, "Drum Bus", {"change 37 3"}},
    {"", kVK_RETURN, 37, 16, "", {"change 37 3"}},
    {"Room Microphones Left", kVK_RETURN, 37, 16, "Room Microphones", {"change 37 3"}},
    {"Abcdefghij", kVK_RETURN, 37, 7, "Abcdefg", {"change 37 3"}},
    {"Drum Bus", kVK_ESCAPE, 37, 16, "Bass", {}},
    {"Drum Bus", kVK_RETURN, -1, 16, "Drum Bus", {}},
  };
  for (const Case& c : cases)
  {
    ControlTestDelegate dlg;
    TestBitmaps res;
    IVEditableTextControlQx* label = nullptr;
    TestEditor ed(dlg, res, 300, 100, [&](IGraphics& g) {
      label = static_cast<IVEditableTextControlQx*>(g.AttachControl(
        new IVEditableTextControlQx(IRECT(0, 50, 300, 80), "Bass", IText(), COLOR_TRANSPARENT, false, c.command)));
      label->SetTextEntryLength(c.length);
    });
    std::string textAtCommand = "(none)";
    // Records the label's text at the moment its command arrives, to show that the text is stored
    // first.
    dlg.mOnChange = [&](int) { textAtCommand = label->GetStr(); };
    ed.Click(label->GetRECT());
    // The entry opens with its text selected: typing replaces it, a backspace empties it.
    if (c.typed.empty()) ed.G().OnKeyDown(0, 0, IKeyPress("", kVK_BACK));
    for (char ch : c.typed)
    {
      const char s[2] = {ch, 0};
      // Only the space gets a virtual key code; other characters go by their text alone.
      ed.G().OnKeyDown(0, 0, IKeyPress(s, ch == ' ' ? kVK_SPACE : 0));
    }
    ed.Tick();
    ed.G().OnKeyDown(0, 0, IKeyPress("", c.finalKey));
    EXPECT_FALSE(ed.G().GetTextEntryControl()->IsOpen());
    EXPECT_EQ(std::string(label->GetStr()), c.stored) << c.typed;
    EXPECT_EQ(dlg.Deliveries(), c.sent) << c.typed;
    if (!c.sent.empty())
    {
      EXPECT_EQ(textAtCommand, c.stored);
    }
    // Both a commit and a cancel leave the label marked for redraw.
    EXPECT_TRUE(label->IsDirty());
  }
}
