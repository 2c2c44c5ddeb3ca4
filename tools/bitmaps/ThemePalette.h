#pragma once

// The colours of the five meter themes (0 White, 1 Classic, 2 Black, 3 Retro, 4 Deluxe) and
// the few per-theme positions that differ in the Deluxe panel.

struct Rgb
{
  double r;
  double g;
  double b;
};

enum class PanelFinish
{
  kBrushed, // fine horizontal brushing
  kPlain,
  kWood,    // grain lines
};

struct ThemePalette
{
  const char* suffix;      // the two digits in the bitmap names
  const char* displayName; // as the theme selector shows it
  PanelFinish finish;
  Rgb panel;               // frame and lower panel
  Rgb panelEdge;           // darker border of the panel
  Rgb trim;                // bezel ring around the window
  Rgb faceTop;             // face gradient, top
  Rgb faceBottom;          // face gradient, bottom
  Rgb ink;                 // scale marks and face lettering
  Rgb red;                 // red zone and over-reference lettering
  Rgb needle;
  Rgb panelText;           // lettering on the panel
  Rgb knob;                // knob cap
  Rgb knobPointer;
  int bottomRowY;          // top of the link and match buttons, in editor points
  int trackLabelY;         // top of the track label, in editor points
};

inline constexpr int kThemeCount = 5;

const ThemePalette& Theme(int index);
