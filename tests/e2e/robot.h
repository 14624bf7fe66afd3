// robot.h: drives the real program's windows from outside, as a user would: start it, find
// its windows and controls, read them, press keys, click, answer message boxes, take pictures.
//
// Everything waits by polling with a time-out and reports failure through its result
// (0, false, ""), so a test states what it expected and never hangs on a missing window.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A started program: the process handle is owned here and closed by StopProgram.
struct RunningProgram {
  HANDLE process = 0;
  DWORD processId = 0;
};

// The folder of the test program itself, ending with "\" (the build tree's top).
std::string OwnFolder();

// Starts the program at path (a Windows path) in its own folder, with arguments
// after its quoted name when given; false when it cannot start.
bool StartProgram(const std::string& path, RunningProgram* program, const std::string& arguments = "");
// True when the process ended within the time-out; its exit code goes to *exitCode.
bool WaitForExit(const RunningProgram& program, int timeoutMs, DWORD* exitCode = 0);
// Ends the process if it still runs and closes its handle; safe to call twice.
void StopProgram(RunningProgram* program);

// Polls the condition every 50 ms until it holds or the time-out passes.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

// A visible top-level window of the process (any process when processId is 0) whose
// caption is exactly caption; 0 when none appeared within the time-out.
HWND WaitForWindow(const std::string& caption, DWORD processId, int timeoutMs);
// All descendants of parent, in window order; of one class ("Button", "Static", "Edit",
// "ListBox") when className is not empty.
std::vector<HWND> Descendants(HWND parent, const std::string& className = "");
// The first descendant whose text is text (and whose class is className when given).
HWND FindControl(HWND parent, const std::string& text, const std::string& className = "");
// The first visible descendant whose text is text; controls of hidden pages are skipped.
HWND FindShownControl(HWND parent, const std::string& text, const std::string& className = "");

// A list box's item texts, in order (at most 100; a character beyond ASCII as "?"); none on failure.
std::vector<std::string> ListBoxItems(HWND list);
// A window's text, asked of its own thread (text boxes keep theirs there); "" on failure.
std::string WindowText(HWND window);
std::string ClassOf(HWND window);
// The window and every parent up to the top level are visible.
bool IsShown(HWND window);
bool IsEnabled(HWND window);
bool IsChecked(HWND checkBox);
bool IsDefaultButton(HWND button);
// The control that has the keyboard focus in the window's thread; 0 when none.
HWND FocusOf(HWND topLevel);

// Keys go to whatever has the focus in the foreground window, which is brought forward first.
void PressKey(HWND topLevel, WORD virtualKey);
void PressAltLetter(HWND topLevel, char letter);
// Moves the mouse (absolute, in screen pixels) and presses and releases the left button.
void ClickAt(int x, int y);
// Clicks the middle of a control, after bringing its top-level window forward.
void ClickControl(HWND control);
// Clicks the wizard's brand button, the picture in its lower left corner below
// the separator (drawn, not a control), which opens the About box.
void ClickBrandButton(HWND wizard);

// A "DARovad" message box of the process that appeared within the time-out, and its
// message text; 0 when none.
HWND WaitForMessageBox(DWORD processId, int timeoutMs, std::string* text);
// Clicks the box's button whose caption, without its "&", is caption; false when it has none.
bool PressMessageBoxButton(HWND box, const std::string& caption);

// Saves what the screen shows of the window as a 24-bit BMP file; false on failure.
bool SaveScreenshot(HWND window, const std::string& bmpPath);
// OwnFolder() + "screenshots\" + name + ".bmp", the folder made when missing.
std::string ScreenshotPath(const std::string& name);

// Internet settings values of the current user, for seeding the proxy take-over.
bool SetUserInternetSetting(const std::string& name, DWORD value);
bool SetUserInternetSetting(const std::string& name, const std::string& value);
void DeleteUserInternetSetting(const std::string& name);
