// path_input_box.cpp: PathInputBox: a fresh folder dialog, the walk to the start folder, the question for a missing folder.
#include "files/file_helpers.h"
#include "platform/message_box.h"
#include "platform/system_folders.h"
#include "forms/path_input.h"
#include "platform/ui_text.h"

const int kMissingFolderQuestionStyle = kBoxYesNo | kBoxIconQuestion;

namespace {

const size_t kLongestPath = 32767;

}  // namespace

std::string PathInput::PathInputBox(const std::string& pCaption, const std::string& StartFolder) {
  PathInput dialog;
  return dialog.Run(pCaption, StartFolder);
}

std::string PathInput::Run(const std::string& pCaption, const std::string& StartFolder) {
  std::string result;
  Centre();
  if (!pCaption.empty()) SetCaption(pCaption);

  // Up to the text box every step may fail on its own; a failed step changes nothing.
  SavedCurrentDir = PlatformCurrentDirectory();
  if (StartFolder.size() >= 2 && StartFolder[1] == ':') {
    const char letter = StartFolder[0];
    if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) {
      Drive1->SetPath(std::string(1, static_cast<char>(letter | 0x20)) + ":");
    }
  }
  // Each prefix up to a backslash, then the whole text: the list ends at the
  // deepest folder of StartFolder that exists. No folder is longer than the
  // platform's longest path, so a longer text is not walked at all.
  if (StartFolder.size() <= kLongestPath) {
    for (size_t at = StartFolder.find('\\'); at != std::string::npos;
         at = StartFolder.find('\\', at + 1)) {
      SetFolderListPath(StartFolder.substr(0, at + 1));
    }
    if (!StartFolder.empty() && StartFolder.back() != '\\') SetFolderListPath(StartFolder);
  }
  Text1->SetCaption(StartFolder);

  for (;;) {
    OkPressed = false;
    CloseAllowed = false;
    ShowModal();
    if (!OkPressed) break;
    const std::string chosen = Text1->caption;
    if (!FolderExists(chosen) &&
        ShowMessageBox(UiText(IDS_MISSING_FOLDER_QUESTION), kMissingFolderQuestionStyle) != kAnswerYes) {
      continue;
    }
    result = LongPathName(chosen);
    break;
  }
  CloseAllowed = true;
  Close();
  return result;
}
