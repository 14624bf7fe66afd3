// install_pinned_test.cpp: install runs of the real wizard with a catalogue that pins an archive by SHA-256: a changed byte on the server, Retry once it is put back, a matching cached copy.
#include <string>
#include <vector>

#include "e2e/install/install_wizard.h"
#include "support/served_files.h"
#include "support/sha256_hex.h"
#include "support/test_servers.h"

namespace {

const char kNotesPath[] = "/publisher/notes.zip";
const char kMismatch[] =
    "The file /publisher/notes.zip that was downloaded is not the one the publisher released (its SHA-256 does "
    "not match).  Click Retry to download it again,\r\n"
    "Ignore to skip this file, or Abort to cancel installation.";

class PinnedInstall : public InstallScenario {
 protected:
  void SetUp() override {
    InstallScenario::SetUp();
    released_ = ServedFile(kNotesPath);
    ASSERT_NE("<missing>", released_);
    ASSERT_NO_FATAL_FAILURE(PlacePinnedCatalogue());
  }
  // Other tests of the run serve the same archive.
  void TearDown() override {
    InstallScenario::TearDown();
    EXPECT_TRUE(ReplaceServedFile(kNotesPath, released_));
  }

  // The catalogue beside the program, with Notes' archive pinned to the bytes the publisher released.
  void PlacePinnedCatalogue() {
    ASSERT_NO_FATAL_FAILURE(PlaceCatalogue());
    const std::string path = setup_ + "download\\programlist.ini";
    std::string catalogue = ReadText(path);
    catalogue += "\r\n[SHA256]\r\n" + std::string(kNotesPath) + "=" + Sha256Hex(released_) + "\r\n";
    ASSERT_TRUE(WriteText(path, catalogue));
  }

  void RunAgain() {
    ASSERT_NO_FATAL_FAILURE(CloseWizard());
    ASSERT_NO_FATAL_FAILURE(PlacePinnedCatalogue());
    ASSERT_NO_FATAL_FAILURE(ClearLogs());
    ASSERT_NO_FATAL_FAILURE(RunToFinish({kNotes}));
  }

  std::string NotesCache() { return install_ + "download\\publisher\\notes.zip"; }

  std::string released_;
};

}  // namespace

TEST_F(PinnedInstall, AChangedByteIsRefusedAndRetryAfterTheFileIsPutBackInstallsIt) {
  std::string changed = released_;
  changed[changed.size() / 2] ^= 0x01;
  ASSERT_TRUE(ReplaceServedFile(kNotesPath, changed));

  // Ignore: nothing of it installed or kept, the run incomplete.
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kNotes}));
  ASSERT_NO_FATAL_FAILURE(Answer(kMismatch, "Ignore"));
  EXPECT_EQ(kIncompleteTitle, WaitForFinalPage());
  EXPECT_TRUE(Shown(kIncompleteMessage));
  EXPECT_TRUE(HasControl("Installation incomplete.")) << "page 2's end text";
  EXPECT_FALSE(Exists(install_ + "Notes"));
  EXPECT_FALSE(Exists(NotesCache()));

  // Again; while the box is up the server's file is put back, and Retry installs it.
  ASSERT_NO_FATAL_FAILURE(RunAgain());
  std::string text;
  HWND box = WaitForMessageBox(program_.processId, 60000, &text);
  ASSERT_TRUE(box) << "no question about the changed archive";
  EXPECT_EQ(kMismatch, text);
  EXPECT_FALSE(Exists(NotesCache())) << "a resume must not build on the changed bytes";
  EXPECT_FALSE(Exists(install_ + "Notes"));
  ASSERT_TRUE(ReplaceServedFile(kNotesPath, released_));
  ASSERT_TRUE(PressMessageBoxButton(box, "Retry"));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  EXPECT_EQ("MZ notes", ReadText(install_ + "Notes\\notes.exe"));
  EXPECT_TRUE(ReadText(NotesCache()) == released_);
  // Both requests of that run asked for the whole file.
  std::string lines = LogLinesFor(WebServerLog(), kNotesPath);
  EXPECT_EQ(2, Occurrences(lines, "range=\"-\"")) << lines;
}

TEST_F(PinnedInstall, AMatchingCachedCopyBringsNoRequest) {
  ASSERT_NO_FATAL_FAILURE(RunToFinish({kNotes}));
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  EXPECT_EQ(std::vector<std::string>{"GET /publisher/notes.zip"}, RequestedPaths());

  // The next run finds the copy in the install folder's cache and asks nobody.
  ASSERT_TRUE(DeleteFileA((install_ + "Notes\\notes.exe").c_str()));
  ASSERT_NO_FATAL_FAILURE(RunAgain());
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  EXPECT_EQ("MZ notes", ReadText(install_ + "Notes\\notes.exe"));
  EXPECT_TRUE(RequestedPaths().empty()) << WebServerLog();
}
