// signed_catalogue_test.cpp: the signed demo wizard (the demo key built in) against nginx: a signed catalogue installs and its copy in the install folder verifies offline; a changed byte, a missing signature, another key's signature and an older Serial are refused on the welcome page, nothing fetched after the catalogue.
#include <string>
#include <vector>

#include "e2e/install/install_wizard.h"
#include "support/test_servers.h"
#include "support/test_servers_folder.h"

namespace {

#ifdef DAROVAD_E2E_SIGNED_PUBLISHER

const int kTimeoutMs = 10000;
const char kWelcomeTitle[] = "Welcome to the Brightwater Software Setup wizard";
const char kSelectionTitle[] = "Select installation options";
const char kMachineRoot[] = "Software\\Brightwater";
// The catalogue's Host and the branding's base URL: the request lines nginx sees as the proxy.
const char kBase[] = "http://127.0.0.1:8321";

const char kMissing[] =
    "The program listing cannot be trusted: its signature (programlist.ini.sig) is missing.  Nothing of it was used.";
const char kDamaged[] =
    "The program listing cannot be trusted: its signature (programlist.ini.sig) is damaged.  Nothing of it was used.";
const char kUnknownKey[] =
    "The program listing cannot be trusted: it was signed with a key that this setup program does not know.  "
    "Nothing of it was used.";
const char kChanged[] =
    "The program listing cannot be trusted: it does not match its signature, so it was changed after it was "
    "signed.  Nothing of it was used.";
const char kOlder[] =
    "The program listing cannot be trusted: it is older (Serial 1) than one this computer has already used "
    "(Serial 2).  Nothing of it was used.";

// The signed publisher's files in Windows form ("www\programlist.ini").
std::string SignedFile(const std::string& path) {
  std::string file = DAROVAD_E2E_SIGNED_PUBLISHER "\\" + path;
  for (char& c : file)
    if (c == '/') c = '\\';
  return file;
}

bool SetMachineNumber(const std::string& key, const std::string& name, DWORD value) {
  HKEY opened = 0;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, 0, 0, KEY_SET_VALUE, 0, &opened, 0) != ERROR_SUCCESS)
    return false;
  LONG result = RegSetValueExA(opened, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(opened);
  return result == ERROR_SUCCESS;
}

class SignedCatalogue : public InstallScenario {
 protected:
  void SetUp() override {
    InstallScenario::SetUp();
    if (HasFatalFailure()) return;
    listed_ = 2;
    // The signed demo wizard in place of the plain one, and no catalogue beside it: Next fetches it.
    ASSERT_TRUE(CopyFileA((OwnFolder() + kSetupStubs + "signed-demo\\DARovad.exe").c_str(), (setup_ + "DARovad.exe").c_str(), FALSE));
    ASSERT_TRUE(DeleteFileA((setup_ + "download\\programlist.ini").c_str()));
    // nginx of this run as the wizard's proxy, taken over from the Internet settings: it
    // serves the signed catalogue's paths under its Host from its own folder.
    ASSERT_TRUE(SetUserInternetSetting("ProxyEnable", 1));
    ASSERT_TRUE(SetUserInternetSetting("ProxyServer", "127.0.0.1:" + std::to_string(WebServerPort())));
    ASSERT_NO_FATAL_FAILURE(Serve(Good(), GoodSignature()));
  }

  void TearDown() override {
    RemoveServersFile("www/programlist.ini");
    RemoveServersFile("www/programlist.ini.sig");
    InstallScenario::TearDown();
  }

  std::string Good() { return ReadText(SignedFile("www/programlist.ini")); }
  std::string GoodSignature() { return ReadText(SignedFile("www/programlist.ini.sig")); }

  // The catalogue and its signature at nginx's root; no signature there when signature is null.
  void Serve(const std::string& catalogue, const std::string* signature) {
    ASSERT_NE("<missing>", catalogue);
    ASSERT_TRUE(WriteServersFile("www/programlist.ini", catalogue));
    if (signature) {
      ASSERT_NE("<missing>", *signature);
      ASSERT_TRUE(WriteServersFile("www/programlist.ini.sig", *signature));
    } else {
      ASSERT_TRUE(RemoveServersFile("www/programlist.ini.sig"));
    }
  }
  void Serve(const std::string& catalogue, const std::string& signature) { Serve(catalogue, &signature); }

  void PressNext() {
    HWND next = FindControl(window_, "&Next >", "Button");
    ASSERT_TRUE(next);
    ClickControl(next);
  }

  int ListedPrograms() {
    std::vector<HWND> lists = Descendants(window_, "ListBox");
    DWORD_PTR count = 0;
    if (lists.size() != 1 || !SendMessageTimeoutA(lists[0], LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count))
      return -1;
    return static_cast<int>(count);
  }

  // The box came; the wizard stays on the welcome page, ready for Next, and lists nothing.
  void ExpectRefusedOnTheWelcomePage(const std::string& box, const std::string& screenshot) {
    ASSERT_NO_FATAL_FAILURE(Answer(box, "OK"));
    HWND next = FindControl(window_, "&Next >", "Button");
    ASSERT_TRUE(WaitUntil([&] { return next && IsEnabled(next) && Shown(kWelcomeTitle) != 0; }, kTimeoutMs));
    EXPECT_FALSE(Shown(kSelectionTitle));
    EXPECT_EQ(0, ListedPrograms());
    EXPECT_TRUE(SaveScreenshot(window_, ScreenshotPath(screenshot)));
  }

  std::vector<std::string> CatalogueRequests() {
    return {std::string("GET ") + kBase + "/programlist.ini", std::string("GET ") + kBase + "/programlist.ini.sig"};
  }
};

TEST_F(SignedCatalogue, ASignedCatalogueInstallsAndItsCopyInTheInstallFolderVerifiesOffline) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressNext());
  ASSERT_TRUE(WaitUntil([&] { return Shown(kSelectionTitle) != 0; }, kTimeoutMs));
  ASSERT_NO_FATAL_FAILURE(SelectAndGoOn({0, 1}));
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  EXPECT_EQ(kCompleteTitle, WaitForFinalPage());
  std::vector<std::string> all = CatalogueRequests();
  for (const char* file : {"/publisher/common.zip", "/publisher/extra.zip", "/publisher/viewer.zip",
                           "/publisher/notes.zip"})
    all.push_back(std::string("GET ") + kBase + file);
  EXPECT_EQ(all, RequestedPaths());
  EXPECT_EQ("MZ notes", ReadText(install_ + "Notes\\notes.exe"));
  EXPECT_EQ("MZ viewer", ReadText(install_ + "Viewer\\bin\\view.exe"));
  // The machine remembers the Serial it verified.
  EXPECT_EQ(1, MachineNumber(kMachineRoot, "CatalogueSerial"));
  // The catalogue and its signature moved into the install folder together.
  EXPECT_TRUE(ReadText(install_ + "download\\programlist.ini") == Good());
  EXPECT_TRUE(ReadText(install_ + "download\\programlist.ini.sig") == GoodSignature());
  EXPECT_FALSE(Exists(setup_ + "download"));
  ASSERT_NO_FATAL_FAILURE(CloseWizard());

  // Run again from there, offline: a damaged copy of the signature is refused...
  ASSERT_NO_FATAL_FAILURE(ClearLogs());
  const std::string signature = install_ + "download\\programlist.ini.sig";
  ASSERT_TRUE(WriteText(signature, GoodSignature().substr(0, 40)));
  ASSERT_NO_FATAL_FAILURE(Start(install_));
  ASSERT_NO_FATAL_FAILURE(CheckBox("O&ffline installation", true));
  ASSERT_NO_FATAL_FAILURE(PressNext());
  ASSERT_NO_FATAL_FAILURE(ExpectRefusedOnTheWelcomePage(kDamaged, "signed-offline-damaged"));
  // ...and the whole one lets the catalogue be listed, without a request.
  ASSERT_TRUE(WriteText(signature, GoodSignature()));
  ASSERT_NO_FATAL_FAILURE(PressNext());
  ASSERT_TRUE(WaitUntil([&] { return Shown(kSelectionTitle) != 0 && ListedPrograms() == 2; }, kTimeoutMs));
  EXPECT_TRUE(RequestedPaths().empty());
}

TEST_F(SignedCatalogue, AChangedByteAMissingSignatureAnotherKeyAndAnOlderSerialAreRefused) {
  std::string changed = Good();
  ASSERT_NE(std::string::npos, changed.find("Name=Notes"));
  changed[changed.find("Name=Notes") + 9] = 'z';
  const std::string stranger = ReadText(SignedFile("stranger\\programlist.ini"));
  const std::string strangerSignature = ReadText(SignedFile("stranger\\programlist.ini.sig"));
  struct Case {
    const char* name;
    std::string catalogue;
    const std::string* signature;
    DWORD highestSerial;  // 0: none verified before
    const char* box;
  };
  const std::string good = GoodSignature();
  const Case cases[] = {
      {"changed-byte", changed, &good, 0, kChanged},
      {"missing-signature", Good(), nullptr, 0, kMissing},
      {"another-key", stranger, &strangerSignature, 0, kUnknownKey},
      {"older-serial", Good(), &good, 2, kOlder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Serve(c.catalogue, c.signature));
    if (c.highestSerial) {
      ASSERT_TRUE(SetMachineNumber(kMachineRoot, "CatalogueSerial", c.highestSerial));
    }
    ASSERT_NO_FATAL_FAILURE(ClearLogs());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PressNext());
    ASSERT_NO_FATAL_FAILURE(ExpectRefusedOnTheWelcomePage(c.box, std::string("signed-refused-") + c.name));
    // The wizard waits on the welcome page: nothing was asked for after the catalogue, and
    // nothing of it stays beside the program.
    EXPECT_EQ(CatalogueRequests(), RequestedPaths());
    EXPECT_FALSE(Exists(setup_ + "download\\programlist.ini"));
    EXPECT_FALSE(Exists(setup_ + "download\\programlist.ini.sig"));
    // A refused catalogue never raises the Serial the machine keeps.
    EXPECT_EQ(c.highestSerial ? static_cast<long long>(c.highestSerial) : -1,
              MachineNumber(kMachineRoot, "CatalogueSerial"));
    StopProgram(&program_);
  }
}

#endif

}  // namespace
