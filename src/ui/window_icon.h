// window_icon.h: the host gives a form's window the small caption icon the form asks for.
#pragma once

class Form;

// Loads the program's icon resource named in form.smallIcon at its size and
// makes it the window's small icon. A form without a window yet gets it when
// its window is made. Silently nothing when the program's module or that icon
// cannot be had: the window keeps the icon it had.
void HostSmallIconChanged(Form& form);
