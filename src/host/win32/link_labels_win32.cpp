// link_labels_win32.cpp: a label that acts as a link is an owner-drawn button, drawn as the label it stands for.
#include <string>

#include "host/win32/host_windows_win32.h"

namespace {

// The caption as it reads: "&&" is one "&", a lone "&" marks the letter.
std::string WithoutAccelerator(const std::string& caption) {
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

}  // namespace

bool DrawLinkLabel(const DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->CtlType != ODT_BUTTON) return false;
  ControlWindow* record = ControlOfWindow(item->hwndItem);
  FormWindow* formWindow = record != nullptr ? FormOfControl(record->control) : nullptr;
  if (formWindow == nullptr || !record->control->isLink) return false;
  const Control& control = *record->control;
  HDC dc = item->hDC;
  FillBackground(control.parent, *formWindow->form, dc, item->rcItem);
  HGDIOBJ previous = SelectObject(dc, FontFor(control.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, control.foreColor != kColorDefault ? (control.foreColor & 0x00FFFFFF) : GetSysColor(COLOR_WINDOWTEXT));
  // A link is underlined whole, so its & letter has no underline of its own to show.
  // (Wine's DT_HIDEPREFIX would also draw the underline past the text's end.)
  const std::string caption = WithoutAccelerator(control.caption);
  const UINT format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;
  RECT text = item->rcItem;
  InflateRect(&text, -2, -2);
  RECT measured = text;
  DrawTextA(dc, caption.c_str(), -1, &measured, format | DT_CALCRECT);
  DrawTextA(dc, caption.c_str(), -1, &text, format);
  if ((item->itemState & ODS_FOCUS) != 0 && (item->itemState & ODS_NOFOCUSRECT) == 0) {
    InflateRect(&measured, 1, 1);
    DrawFocusRect(dc, &measured);
  }
  SelectObject(dc, previous);
  return true;
}
