// path_input_test.cpp: the folder dialog on the form model: the start folder's walk, the lists' proposals, the question, cancelling, the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/drive_folders.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/posix/posix_world.h"
#include "platform/system_folders.h"
#include "support/test_world.h"
#include "ui/folder_list_lines.h"
#include "forms/path_input.h"
#include "platform/ui_text.h"

using std::string;

namespace {

const char kDefaultName[] = "Brightwater Software";

// Makes a folder of the world, with its parents; also a drive other than C:.
void MakeWorldFolder(const string& windowsFolder) {
  std::error_code ignored;
  std::filesystem::create_directories(HostPathOf(windowsFolder), ignored);
  ASSERT_TRUE(FolderExists(windowsFolder)) << windowsFolder;
}

PathInput& Dialog(Form& form) { return static_cast<PathInput&>(form); }

class PathInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPosixHost();
    saved_ = SetupSettings;
    SetupSettings.DefaultFolderName = kDefaultName;
    base_ = FreshTestFolder();
    MakeWorldFolder(base_ + "Program Files");
    MakeWorldFolder("D:\\Games");
    ASSERT_TRUE(PlatformSetCurrentDirectory(base_));
    here_ = PlatformCurrentDirectory();
  }
  void TearDown() override {
    EXPECT_TRUE(UnexpectedMessageBoxes().empty());
    EXPECT_TRUE(PendingMessageBoxes().empty());
    EXPECT_TRUE(UnexpectedModalForms().empty());
    EXPECT_EQ(0, PendingModalScripts());
    // Every way out leaves the current directory as it was.
    EXPECT_EQ(here_, PlatformCurrentDirectory());
    ResetPosixHost();
    SetupSettings = saved_;
  }

  SetupSettingsRecord saved_;
  string base_;  // C:\tests\...\ holding "Program Files"
  string here_;  // the current directory before each dialog
};

TEST_F(PathInputTest, LaidOutAsAFixedDialogWithOkAndCancelRoles) {
  string caption;
  PushModalScript([&](Form& form) {
    PathInput& d = Dialog(form);
    caption = form.caption;
    EXPECT_EQ(kBorderFixedDialog, form.border);
    EXPECT_FALSE(form.minButton || form.maxButton || form.showInTaskbar);
    // Centred on the default 1024 x 768 screen at 15 twips per pixel.
    EXPECT_EQ((15360 - 4215) / 2, form.left);
    EXPECT_EQ((11520 - 4335) / 2, form.top);
    // The three fields take the whole inner width; the buttons stay put.
    for (Control* c : {d.Text1, d.Dir1, d.Drive1}) EXPECT_EQ(form.width, c->width) << c->name;
    EXPECT_EQ(1215, d.Command1->width);
    EXPECT_EQ(form.DefaultButton(), d.Command1);
    EXPECT_EQ(form.CancelButton(), d.Command2);
    EXPECT_EQ("O&k", d.Command1->caption);
    EXPECT_EQ("&Cancel", d.Command2->caption);
    d.Command2->RaiseClick();
  });
  EXPECT_EQ("", PathInput::PathInputBox("", base_));
  EXPECT_EQ("Select installation folder", caption);

  PushModalScript([&](Form& form) {
    caption = form.caption;
    Dialog(form).Command2->RaiseClick();
  });
  EXPECT_EQ("", PathInput::PathInputBox("Choose a folder", base_));
  EXPECT_EQ("Choose a folder", caption);
}

// Every way of leaving without Ok gives "", and the wizard keeps its folder.
TEST_F(PathInputTest, CancelEscAndTheCloseBoxKeepTheWizardsFolder) {
  struct Case {
    const char* name;
    std::function<void(PathInput&)> leave;
  };
  const Case cases[] = {
      {"Cancel", [](PathInput& d) { d.Command2->RaiseClick(); }},
      {"Esc", [](PathInput& d) { d.CancelButton()->RaiseClick(); }},
      {"close box", [](PathInput& d) {
         // Refused while the dialog runs: it only hides, which is Cancel.
         EXPECT_FALSE(d.Close());
         EXPECT_FALSE(d.IsVisible());
         EXPECT_TRUE(d.IsLoaded());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushModalScript([&](Form& form) {
      PathInput& d = Dialog(form);
      d.Text1->SetCaption("D:\\Games");  // typed, then abandoned
      c.leave(d);
    });
    SetupMain window;
    window.InstallPath->SetCaption(base_);
    window.cmdBrowse->RaiseClick();
    EXPECT_EQ(base_, window.InstallPath->caption);
    EXPECT_TRUE(ShownMessageBoxes().empty());
  }
}

TEST_F(PathInputTest, OkOnAnExistingFolderBecomesTheWizardsFolderWithoutAQuestion) {
  PushModalScript([&](Form& form) {
    PathInput& d = Dialog(form);
    EXPECT_EQ(base_, d.Text1->caption);  // the wizard's folder, as given
    d.Text1->SetCaption(base_ + "Program Files");
    d.Command1->RaiseClick();
  });
  SetupMain window;
  window.InstallPath->SetCaption(base_);
  window.cmdBrowse->RaiseClick();
  EXPECT_EQ(base_ + "Program Files", window.InstallPath->caption);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// The folder list proposes its folder followed by the default folder name.
TEST_F(PathInputTest, ChoosingAFolderProposesItWithTheDefaultFolderName) {
  struct Case {
    const char* folder;
    const char* proposal;
  };
  const Case cases[] = {
      {"D:\\Games", "D:\\Games\\Brightwater Software"},
      {"D:\\Games\\", "D:\\Games\\Brightwater Software"},
      {"D:\\", "D:\\Brightwater Software"},  // no doubled backslash at a root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    string proposal;
    PushModalScript([&](Form& form) {
      PathInput& d = Dialog(form);
      EXPECT_TRUE(d.SetFolderListPath(c.folder));
      proposal = d.Text1->caption;
      d.Command1->RaiseClick();
    });
    // The proposed folder is missing: the question, and Yes takes it as it is.
    ExpectMessageBox(UiText(IDS_MISSING_FOLDER_QUESTION), kMissingFolderQuestionStyle, kAnswerYes);
    EXPECT_EQ(c.proposal, PathInput::PathInputBox("", base_));
    EXPECT_EQ(c.proposal, proposal);
    // The chosen folder stays its drive's own folder; the current drive did not change.
    const string chosen = c.proposal;
    EXPECT_EQ(chosen.substr(0, chosen.rfind('\\') == 2 ? 3 : chosen.rfind('\\')), PlatformDriveFolder('D'));
  }
}

TEST_F(PathInputTest, TheQuestionHasItsExactText) {
  EXPECT_EQ("The specified folder does not exist.\r\nDo you want it to be created?",
            UiText(IDS_MISSING_FOLDER_QUESTION));
  EXPECT_EQ(kBoxYesNo | kBoxIconQuestion, kMissingFolderQuestionStyle);
}

TEST_F(PathInputTest, AMissingStartFolderShowsItsDeepestExistingParent) {
  struct Case {
    string start;
    string listed;
  };
  const Case cases[] = {
      {base_ + "Program Files\\X", base_ + "Program Files"},
      {base_ + "Program Files\\X\\", base_ + "Program Files"},
      {base_ + "Program Files\\X\\Y\\Z", base_ + "Program Files"},
      {base_ + "Missing\\Program Files", base_.substr(0, base_.size() - 1)},
      {"D:\\Games\\New", "D:\\Games"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    PushModalScript([&](Form& form) {
      PathInput& d = Dialog(form);
      EXPECT_EQ(c.listed, d.Dir1->path);
      EXPECT_EQ(c.start[0] == 'D' ? "d:" : "c:", d.Drive1->path);
      EXPECT_EQ(c.start, d.Text1->caption);  // not the lists' proposal
      d.Command1->RaiseClick();
    });
    ExpectMessageBox(UiText(IDS_MISSING_FOLDER_QUESTION), kMissingFolderQuestionStyle, kAnswerYes);
    EXPECT_EQ(c.start, PathInput::PathInputBox("", c.start));
  }
}

TEST_F(PathInputTest, NoShowsTheDialogAgainWithTheTextAsTheUserLeftIt) {
  const string typed = "D:\\Games\\Typed Here";
  PushModalScript([&](Form& form) {
    Dialog(form).Text1->SetCaption(typed);
    Dialog(form).Command1->RaiseClick();
  });
  ExpectMessageBox(UiText(IDS_MISSING_FOLDER_QUESTION), kMissingFolderQuestionStyle, kAnswerNo);
  string again;
  PushModalScript([&](Form& form) {
    again = Dialog(form).Text1->caption;
    EXPECT_FALSE(Dialog(form).OkPressed);
    Dialog(form).Command2->RaiseClick();
  });
  EXPECT_EQ("", PathInput::PathInputBox("", base_));
  EXPECT_EQ(typed, again);
  EXPECT_EQ(1u, ShownMessageBoxes().size());
}

TEST_F(PathInputTest, ADriveThatCannotBeReadGoesBackToTheFolderListsDrive) {
  PushModalScript([&](Form& form) {
    PathInput& d = Dialog(form);
    const string listed = d.Dir1->path;
    const string proposed = d.Text1->caption;
    d.Drive1->path = "q:";  // as the drop-down reports the user's choice
    d.Drive1->RaiseChange();
    EXPECT_EQ("d:", d.Drive1->path);
    EXPECT_EQ(listed, d.Dir1->path);
    EXPECT_EQ(proposed, d.Text1->caption);
    // A drive that can be read shows its current folder and proposes it.
    d.Drive1->path = "c:";
    d.Drive1->RaiseChange();
    EXPECT_EQ("C:", d.Dir1->path.substr(0, 2));
    EXPECT_EQ("C:", d.Text1->caption.substr(0, 2));
    d.Command2->RaiseClick();
  });
  EXPECT_EQ("", PathInput::PathInputBox("", "D:\\Games\\"));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// Opening folders moves the current directory of their drive; the dialog puts it back.
TEST_F(PathInputTest, TheCurrentDirectoryIsRestoredAfterTheDialog) {
  const string inside = base_ + "Program Files";
  for (bool viaCloseBox : {false, true}) {
    SCOPED_TRACE(viaCloseBox ? "close box" : "Ok");
    string during;
    PushModalScript([&](Form& form) {
      during = PlatformCurrentDirectory();
      if (viaCloseBox) {
        form.Close();
      } else {
        Dialog(form).Command1->RaiseClick();
      }
    });
    PathInput::PathInputBox("", inside + "\\");
    EXPECT_EQ(inside, during);  // it really moved while the dialog was up
    EXPECT_EQ(here_, PlatformCurrentDirectory());
  }
}

TEST(FolderListLines, ParentsOpenThenSortedSubfoldersOneStepDeeper) {
  const string base = FreshTestFolder();
  for (const char* name : {"b", "A", "c"}) MakeWorldFolder(base + "Games\\" + name);
  FileOwner(OpenFileHandle(base + "Games\\file.txt", kCreateTruncated, kShareReadWrite));

  const string games = base + "Games";
  std::vector<FolderListLine> lines = FolderListLines(games + "\\");
  ASSERT_GE(lines.size(), 4u);
  const size_t parents = lines.size() - 3;
  EXPECT_EQ("C:\\", lines[0].folder);
  EXPECT_EQ("C:\\", lines[0].text);
  EXPECT_EQ(games, lines[parents - 1].folder);
  EXPECT_EQ("Games", lines[parents - 1].text);
  for (size_t i = 0; i < parents; ++i) {
    EXPECT_TRUE(lines[i].open);
    EXPECT_EQ(static_cast<int>(i), lines[i].depth);
  }
  const char* sorted[] = {"A", "b", "c"};
  for (size_t i = 0; i < 3; ++i) {
    const FolderListLine& line = lines[parents + i];
    EXPECT_EQ(sorted[i], line.text);
    EXPECT_EQ(games + "\\" + sorted[i], line.folder);
    EXPECT_FALSE(line.open);
    EXPECT_EQ(static_cast<int>(parents), line.depth);
  }
  EXPECT_EQ(static_cast<int>(parents) - 1, CurrentFolderLine(lines));

  // A root's subfolders lie one step below it.
  MakeWorldFolder("D:\\Games");
  std::vector<FolderListLine> root = FolderListLines("D:");
  ASSERT_GE(root.size(), 2u);
  EXPECT_EQ("D:\\", root[0].folder);
  EXPECT_EQ(0, CurrentFolderLine(root));
  EXPECT_EQ(1, root[1].depth);

  for (const char* bad : {"", "Games", "\\\\server\\share", "1:\\", "D:Games"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(FolderListLines(bad).empty());
    EXPECT_EQ(-1, CurrentFolderLine(FolderListLines(bad)));
  }
}

}  // namespace
