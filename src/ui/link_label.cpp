// link_label.cpp: a link label's design, colour and underline, and the web and mail targets built from its text.
#include "ui/link_label.h"

#include <cstring>

#include "text/text_helpers.h"

namespace {

// Both targets are built by one encoder that takes a test for the bytes to keep and writes the
// others as a percent sign and two hex digits, a blank becoming "%20". The web target must pass a
// scheme check first, while the mail target gets its scheme put in front. The label setters
// compare before they call the control.
std::string PercentEncoded(const std::string& text, bool (*keep)(unsigned char)) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (keep(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

bool KeptInWebAddress(unsigned char byte) {
  // The percent sign is kept, so an address that is already encoded is not encoded twice.
  return byte > 0x20 && byte < 0x7F && std::strchr("\"'<>\\^`{|}", byte) == nullptr;
}

bool KeptInMailAddress(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9'))
    return true;
  // strchr also finds the terminating zero, so a zero byte has to be excluded first.
  return byte != 0 && std::strchr("-._~@!$*+,;=:/()", byte) != nullptr;
}

}  // namespace

void SetLinkColor(Control& label, uint32_t color) {
  if (label.foreColor != color) label.SetColors(label.backColor, color);
}

void SetLinkUnderline(Control& label, bool on) {
  if (label.font.underline == on) return;
  FontSpec font = label.font;
  font.underline = on;
  label.SetFont(font);
}

void DesignLinkLabel(Control& label) {
  label.foreColor = kLinkBlue;
  label.font.name = "Tahoma";
  label.font.size = 8.25;
  label.font.underline = true;
}

void ShowLinkPresses(Control& label) {
  Control* link = &label;
  link->MouseDown = [link](int, int, int, int) { SetLinkColor(*link, kLinkRed); };
  link->MouseUp = [link](int, int, int, int) { SetLinkColor(*link, kLinkBlue); };
}

std::string WebLinkTarget(const std::string& address) {
  std::string lower = LowerCase(address);
  if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://")) return std::string();
  // The original is encoded, not the lower-case copy, so the path keeps its case.
  return PercentEncoded(address, KeptInWebAddress);
}

std::string MailLinkTarget(const std::string& contact) {
  if (contact.empty()) return std::string();
  return "mailto:" + PercentEncoded(contact, KeptInMailAddress);
}
