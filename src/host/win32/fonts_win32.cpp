// fonts_win32.cpp: the fonts and brushes of the host's windows, made once per font description and freed with the last form.
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "host/win32/host_windows_win32.h"

namespace {

// A face a machine may lack (Verdana on a bare Wine) gives way to Tahoma, the
// window's own face, which has a real bold; then to the dialog font, which
// every system maps to a real face (but whose bold may be drawn regular).
const char kNearestFace[] = "Tahoma";
const char kFallbackFace[] = "MS Shell Dlg";

typedef std::tuple<std::string, double, bool, bool, bool> FontKey;

std::map<FontKey, HFONT>& Fonts() {
  static std::map<FontKey, HFONT> fonts;
  return fonts;
}

std::map<COLORREF, HBRUSH>& Brushes() {
  static std::map<COLORREF, HBRUSH> brushes;
  return brushes;
}

std::map<std::string, bool>& KnownFaces() {
  static std::map<std::string, bool> faces;
  return faces;
}

int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool FaceInstalled(const std::string& face) {
  std::map<std::string, bool>::iterator known = KnownFaces().find(face);
  if (known != KnownFaces().end()) return known->second;
  bool found = false;
  HDC screen = GetDC(0);
  if (screen != 0) {
    LOGFONTA wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    EnumFontFamiliesExA(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(0, screen);
  }
  KnownFaces()[face] = found;
  return found;
}

int DotsPerInchY() {
  HDC screen = GetDC(0);
  int dots = screen != 0 ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != 0) ReleaseDC(0, screen);
  return dots > 0 ? dots : 96;
}

}  // namespace

HFONT FontFor(const FontSpec& spec) {
  FontKey key(spec.name, spec.size, spec.bold, spec.italic, spec.underline);
  std::map<FontKey, HFONT>::iterator found = Fonts().find(key);
  if (found != Fonts().end()) return found->second;

  // Sizes beyond reason (or not numbers) are the default size.
  double points = (std::isfinite(spec.size) && spec.size > 0 && spec.size < 1000) ? spec.size : 8.25;
  int height = -static_cast<int>(std::lround(points * DotsPerInchY() / 72.0));
  std::string face = spec.name.substr(0, spec.name.find('\0')).substr(0, LF_FACESIZE - 1);
  if (face.empty() || !FaceInstalled(face)) face = FaceInstalled(kNearestFace) ? kNearestFace : kFallbackFace;
  HFONT font = CreateFontA(height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, spec.italic,
                           spec.underline, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  // A stock font is never deleted; FreeFontsAndBrushes knows it apart.
  if (font == 0) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  Fonts()[key] = font;
  return font;
}

HBRUSH BrushFor(COLORREF color) {
  std::map<COLORREF, HBRUSH>::iterator found = Brushes().find(color);
  if (found != Brushes().end()) return found->second;
  HBRUSH brush = CreateSolidBrush(color);
  if (brush != 0) Brushes()[color] = brush;
  return brush;
}

void FreeFontsAndBrushes() {
  HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
  for (std::map<FontKey, HFONT>::value_type& entry : Fonts()) {
    if (entry.second != stock) DeleteObject(entry.second);
  }
  Fonts().clear();
  for (std::map<COLORREF, HBRUSH>::value_type& entry : Brushes()) DeleteObject(entry.second);
  Brushes().clear();
}
