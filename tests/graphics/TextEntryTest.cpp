// The in-editor text entry: commit, cancel, length limit, closing during entry.

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "framework/graphics/ITextControl.h"
#include "framework/graphics/ITextEntryControl.h"

namespace
{
// A label whose press opens a text entry with its text, limited to mTextEntryLength, and
// which records each completion.
class EditableLabel : public ITextControl
{
public:
  // The label starts with "Bass" in 16 pt white in the "Test" font; completions is the fixture's
  // vector, which must outlive the label because only the pointer is kept.
  EditableLabel(const IRECT& r, const char* str, std::vector<std::string>* completions)
    : ITextControl(r, str, IText(16.f, COLOR_WHITE, "Test")), mCompletions(completions)
  {
    // Cleared so that presses reach OnMouseDown, the only way this label opens its entry.
    mIgnoreMouse = false;
  }
  // The entry takes the label's own style, rectangle and current text; whatever is committed comes
  // back through OnTextEntryCompletion.
  void OnMouseDown(float, float, const IMouseMod&) override { GetUI()->CreateTextEntry(*this, mText, mRECT, GetStr(), 0); }
  void OnTextEntryCompletion(const char* str, int) override
  {
    // Each commit appends exactly once, so an empty list after cancelling or closing shows that
    // nothing was committed.
    mCompletions->push_back(str);
    SetStr(str);
    SetDirty(false);
  }

private:
  std::vector<std::string>* mCompletions;
};

// A box bound to a parameter whose double click prompts with the value text.
class ValueBox : public IControl
{
public:
  // Prompting is enabled so that PromptUserInput opens an entry for parameter 1.
  ValueBox(const IRECT& r, int paramIdx) : IControl(r, paramIdx) { mDisablePrompt = false; }
  void OnMouseDblClick(float, float, const IMouseMod&) override { PromptUserInput(0); }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_GRAY, mRECT); }
};

struct EntryFixture
{
  // maxLength caps the characters the label's entry accepts: with 4, typing "123456" commits
  // "1234".
  explicit EntryFixture(int maxLength = 16)
    : editor(dlg, res, 300, 200, 1.f, [this, maxLength](IGraphics* g) {
        g->LoadFont("Test", "TestSans.ttf");
        g->AttachTextEntryControl();
        label = new EditableLabel(IRECT(10, 10, 200, 40), "Bass", &completions);
        label->SetTextEntryLength(maxLength);
        box = new ValueBox(IRECT(10, 100, 80, 130), 1);
        g->AttachControl(label);
        g->AttachControl(box);
      })
  {
  }
  // Valid only because the setup calls AttachTextEntryControl.
  ITextEntryControl& Entry() const { return *editor.G().GetTextEntryControl(); }

  // Declared before editor, so the font file is copied before the editor's setup loads it.
  struct FontFolder : TestResources
  {
    FontFolder() { CopyFont("TestSans.ttf"); }
  } res;
  TestDelegate dlg;
  std::vector<std::string> completions;
  EditableLabel* label = nullptr;
  ValueBox* box = nullptr;
  // Declared last: members are built in declaration order, so completions already exists and the
  // nullptr initialisers of label and box have already run before the setup lambda assigns them.
  HeadlessEditor editor;
};
} // namespace

TEST(TextEntry, EnterCommitsTheTypedTextToTheControl)
{
  EntryFixture f;
  // (50, 25) lies inside the label's rectangle.
  f.editor.Click(50, 25, 0.0);
  ASSERT_TRUE(f.Entry().IsOpen());
  EXPECT_EQ(f.editor.G().GetControlInTextEntry(), f.label);
  EXPECT_EQ(f.Entry().GetEditedText(), "Bass");
  // The whole text is selected: typing replaces it.
  f.editor.Type("Kick 2", kVK_RETURN);
  EXPECT_FALSE(f.Entry().IsOpen());
  EXPECT_EQ(f.completions, (std::vector<std::string>{"Kick 2"}));
  EXPECT_STREQ(f.label->GetStr(), "Kick 2");
  EXPECT_EQ(f.editor.G().GetControlInTextEntry(), nullptr);
}

TEST(TextEntry, EditingKeysMoveTheCursorAndDelete)
{
  EntryFixture f;
  f.editor.Click(50, 25, 0.0);
  IGraphics& g = f.editor.G();
  // The whole "Bass" starts selected: End puts the cursor after "Bass", Back leaves "Bas", Home
  // and "X" give "XBas", Right steps past B, and Delete removes "a", leaving "XBs".
  g.OnKeyDown(0, 0, IKeyPress("", kVK_END));
  g.OnKeyDown(0, 0, IKeyPress("", kVK_BACK));
  g.OnKeyDown(0, 0, IKeyPress("", kVK_HOME));
  f.editor.Type("X");
  g.OnKeyDown(0, 0, IKeyPress("", kVK_RIGHT));
  g.OnKeyDown(0, 0, IKeyPress("", kVK_DELETE));
  EXPECT_EQ(f.Entry().GetEditedText(), "XBs");
}

TEST(TextEntry, CancelsOnEscapeOrAPressOutsideAndNeverCommits)
{
  for (bool byKey : {true, false})
  {
    EntryFixture f;
    // The log is cleared after typing, so it holds only what the cancel itself caused.
    f.editor.Click(50, 25, 0.0);
    f.editor.Type("changed");
    f.dlg.mLog.clear();
    if (byKey)
      f.editor.G().OnKeyDown(0, 0, IKeyPress("", kVK_ESCAPE));
    else
      f.editor.Click(40, 110, 5000.0);
    EXPECT_FALSE(f.Entry().IsOpen());
    EXPECT_TRUE(f.completions.empty());
    EXPECT_STREQ(f.label->GetStr(), "Bass");
    // The press outside went nowhere else.
    EXPECT_TRUE(f.dlg.mLog.empty());
  }
}

TEST(TextEntry, AcceptsNoMoreThanTheControlsLength)
{
  EntryFixture f(4);
  f.editor.Click(50, 25, 0.0);
  f.editor.Type("123456", kVK_RETURN);
  EXPECT_EQ(f.completions, (std::vector<std::string>{"1234"}));
}

TEST(TextEntry, ClosingTheEditorDuringEntryCommitsNothing)
{
  EntryFixture f;
  f.editor.Click(50, 25, 0.0);
  f.editor.Type("half");
  f.dlg.CloseWindow();
  EXPECT_TRUE(f.completions.empty());
}

TEST(TextEntry, TheEditedTextControlIsNotDrawnUnderTheEntry)
{
  EntryFixture f;
  IGraphicsHeadless& g = f.editor.G();
  const IRECT labelArea(10, 10, 200, 40);
  EXPECT_FALSE(InkBox(g, labelArea).Empty());
  f.editor.Click(50, 25, 0.0);
  // Delete the whole text; the entry's background is all that remains there.
  g.OnKeyDown(0, 0, IKeyPress("", kVK_BACK));
  f.editor.Tick();
  // The label's text was white ink before; with the text deleted, this point inside the label
  // shows only the entry's background.
  EXPECT_EQ(g.GetPixel(150, 25), RGB(255, 255, 255));
}

TEST(TextEntry, APromptedValueIsParsedByTheParameter)
{
  struct Case
  {
    const char* typed;
    double expected; // plain value of parameter 1 (-36..0 dB, stepped by 1)
    bool delivered;
  };
  const Case cases[] = {
    {"-12", -12.0, true},
    {"-99", -36.0, true},  // kept within the range
    {"loud", 0.0, true},    // no number reads as 0, as the parameter's parsing has it
    {"-18", -18.0, false},  // the value it had
  };
  for (const Case& c : cases)
  {
    EntryFixture f;
    IGraphics& g = f.editor.G();
    // Two down/up pairs 200 ms apart on the box make the double click that prompts.
    g.OnMouseDown(40, 110, IMouseMod(true), 1000.0);
    g.OnMouseUp(40, 110, IMouseMod(true));
    g.OnMouseDown(40, 110, IMouseMod(true), 1200.0);
    g.OnMouseUp(40, 110, IMouseMod(true));
    ASSERT_TRUE(f.Entry().IsOpen()) << c.typed;
    // The entry opens holding the parameter's current value text.
    EXPECT_EQ(f.Entry().GetEditedText().substr(0, 3), "-18");
    // Cleared so that the log records only a delivery caused by committing; committing "-18"
    // leaves the value unchanged and delivers nothing.
    f.dlg.mLog.clear();
    f.editor.Type(c.typed, kVK_RETURN);
    EXPECT_DOUBLE_EQ(f.dlg.GetParam(1)->Value(), c.expected) << c.typed;
    EXPECT_EQ(!f.dlg.mLog.empty(), c.delivered) << c.typed;
  }
}
