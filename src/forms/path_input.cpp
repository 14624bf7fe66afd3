// path_input.cpp: the folder dialog's layout and its event handlers: Ok, Cancel, close, size, folder and drive lists.
#include "forms/path_input.h"

#include <cctype>

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/drive_folders.h"
#include "platform/system_folders.h"
#include "platform/ui_text.h"

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool IsDriveLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The drive list's form of the drive of a path ("d:"); "" when it names none.
std::string DriveListDrive(const std::string& path) {
  if (path.size() < 2 || path[1] != ':' || !IsDriveLetter(path[0])) return std::string();
  return std::string(1, Lower(path[0])) + ":";
}

// A folder list's form of a folder: backslashes, and none at the end but a root's.
std::string FolderListForm(const std::string& text) {
  std::string folder = ToBackslashes(text);
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  if (folder.size() == 2) folder += '\\';
  return folder;
}

}  // namespace

PathInput::PathInput() : Form("PathInput") {
  caption = UiText(IDS_FOLDER_PICKER_CAPTION);
  width = 4215;
  height = 4335;
  border = kBorderFixedDialog;
  minButton = false;
  maxButton = false;
  showInTaskbar = false;

  Text1 = &Add(kTextBox, "Text1", nullptr, 0, 0, 4095, 285);
  Dir1 = &Add(kFolderList, "Dir1", nullptr, 0, 360, 4095, 2730);
  Drive1 = &Add(kDriveList, "Drive1", nullptr, 0, 3480, 4095, 315);
  Command1 = &Add(kButton, "Command1", nullptr, 480, 3840, 1215, 375, UiText(IDS_OK_BUTTON));
  Command2 = &Add(kButton, "Command2", nullptr, 2520, 3840, 1215, 375, UiText(IDS_CANCEL_PICKER));
  Command1->isDefault = true;
  Command2->isCancel = true;

  // Like the toolkit's lists, both start at the current directory, before any
  // handler is bound: a new dialog proposes nothing by itself.
  const std::string here = PlatformCurrentDirectory();
  if (!DriveListDrive(here).empty()) {
    Dir1->path = FolderListForm(here);
    Drive1->path = DriveListDrive(here);
  }

  Command1->Click = [this] { Command1Click(); };
  Command2->Click = [this] { Command2Click(); };
  Dir1->Change = [this] { Dir1Change(); };
  Drive1->Change = [this] { Drive1Change(); };
}

void PathInput::Load() { FormResize(); }

void PathInput::Command1Click() {
  OkPressed = true;
  Hide();
}

void PathInput::Command2Click() { Hide(); }

bool PathInput::QueryUnload() {
  if (!SavedCurrentDir.empty()) PlatformSetCurrentDirectory(SavedCurrentDir);
  if (CloseAllowed) return true;
  // The close box counts as Cancel: the dialog hides and PathInputBox unloads it.
  Hide();
  return false;
}

// The border is fixed, so the only sizing is the first show's.
void PathInput::FormResize() {
  for (Control* control : {Text1, Dir1, Drive1}) {
    control->Move(control->left, control->top, width, control->height);
  }
}

void PathInput::Dir1Change() {
  PlatformSetDriveFolder(Dir1->path);
  std::string folder = Dir1->path;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  Text1->SetCaption(folder + SetupSettings.DefaultFolderName);
}

void PathInput::Drive1Change() {
  std::string drive = Drive1->path.substr(0, 2);
  for (char& c : drive) c = Upper(c);
  if (SetFolderListPath(drive)) return;
  // No medium or not ready: back to the drive the folder list is on, silently.
  // Setting it raises this handler again, for a drive that can be read.
  const std::string back = DriveListDrive(Dir1->path);
  if (!back.empty() && back != DriveListDrive(Drive1->path)) Drive1->SetPath(back);
}

bool PathInput::SetFolderListPath(const std::string& text) {
  std::string folder;
  if (text.size() == 2 && !DriveListDrive(text).empty()) {
    folder = FolderListForm(PlatformDriveFolder(text[0]));
  } else if (text.size() >= 3 && !DriveListDrive(text).empty() && (text[2] == '\\' || text[2] == '/')) {
    folder = FolderListForm(text);
  }
  if (folder.empty() || !FolderExists(folder)) return false;
  Dir1->SetPath(folder);
  return true;
}
