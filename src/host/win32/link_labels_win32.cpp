// link_labels_win32.cpp: a label that acts as a link is an owner-drawn button, drawn as the label it stands for.
#include "host/win32/host_windows_win32.h"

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
  // The & letter is underlined only while the keyboard's cues are shown, as on the buttons.
  const UINT format = DT_LEFT | DT_SINGLELINE | ((item->itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0);
  RECT text = item->rcItem;
  InflateRect(&text, -2, -2);
  RECT measured = text;
  DrawTextA(dc, control.caption.c_str(), -1, &measured, format | DT_CALCRECT);
  DrawTextA(dc, control.caption.c_str(), -1, &text, format);
  if ((item->itemState & ODS_FOCUS) != 0 && (item->itemState & ODS_NOFOCUSRECT) == 0) {
    InflateRect(&measured, 1, 1);
    DrawFocusRect(dc, &measured);
  }
  SelectObject(dc, previous);
  return true;
}
