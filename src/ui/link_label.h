// link_label.h: labels that act as links: their blue and red, their underline, and the targets they open.
#pragma once
#include <cstdint>
#include <string>

#include "ui/control.h"

// In the toolkit's 0x00BBGGRR form.
const uint32_t kLinkBlue = 0xFF0000;
const uint32_t kLinkRed = 0x0000FF;

// Change the label only when it shows something else, so that a stream of
// mouse moves does not redraw it each time.
void SetLinkColor(Control& label, uint32_t color);
void SetLinkUnderline(Control& label, bool on);
// The wizard's links: blue underlined Tahoma 8.25, red while pressed (only the
// colour follows the press; the underline stays).
void DesignLinkLabel(Control& label);
void ShowLinkPresses(Control& label);

// A web address as the shell may open it: bytes that have no place in an
// address (blanks, quotes, angle brackets, controls, non-ASCII) are
// percent-encoded. "" unless it begins with "http://" or "https://".
std::string WebLinkTarget(const std::string& address);
// "mailto:" followed by the contact ("Name <name@host>" or a bare address)
// with every byte but letters, digits and -._~@!$*+,;=:/() percent-encoded:
// the whole contact is the recipient, and no "?" or "&" in it can add a
// header. "" for an empty contact.
std::string MailLinkTarget(const std::string& contact);
