// path_input.h: PathInput, the modal dialog in which the user chooses the installation folder.
//
// PathInputBox makes a fresh dialog, shows it modally until the user settles
// on a folder or cancels, and unloads it again, so nothing carries over from
// one call to the next. The dialog creates no folder: a missing one is only
// accepted after a question, and made later by whoever writes into it.
// The process's current directory is the same after the call as before.
#pragma once
#include <string>

#include "ui/form.h"

class PathInput : public Form {
 public:
  PathInput();

  // pCaption replaces the caption "Select installation folder" unless empty;
  // StartFolder is shown first (the lists at its deepest existing folder, the
  // text box with it unchanged). The chosen folder in its long form, or ""
  // when the user cancelled (Cancel, Esc or the close box).
  static std::string PathInputBox(const std::string& pCaption, const std::string& StartFolder);

  Control* Text1;     // the folder typed or proposed: the answer
  Control* Dir1;      // folder list
  Control* Drive1;    // drive list
  Control* Command1;  // "O&k", the default button
  Control* Command2;  // "&Cancel", the cancel button

  std::string SavedCurrentDir;  // the current directory when PathInputBox began
  bool OkPressed = false;       // set by Command1 before the dialog hides
  bool CloseAllowed = false;    // while false, closing only hides the dialog

  // Sets the folder list to an absolute folder, or to a drive's current folder
  // for a text such as "C:"; false, with the list unchanged, when there is no
  // such folder.
  bool SetFolderListPath(const std::string& text);

 protected:
  void Load() override;
  bool QueryUnload() override;

 private:
  std::string Run(const std::string& pCaption, const std::string& StartFolder);
  void Command1Click();
  void Command2Click();
  void FormResize();
  void Dir1Change();
  void Drive1Change();
};

// The buttons and icon of the question asked for a folder that does not
// exist (IDS_MISSING_FOLDER_QUESTION).
extern const int kMissingFolderQuestionStyle;
