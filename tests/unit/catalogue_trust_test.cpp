// catalogue_trust_test.cpp: Next on the welcome page under publisher keys: which catalogues the signature and Serial check lets through, the refusal boxes, and the keys read at start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "catalogue/catalogue_signature.h"
#include "forms/resource_ids.h"
#include "forms/setup_main.h"
#include "host/posix/posix_host.h"
#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "platform/posix/posix_socket_script.h"
#include "platform/posix/posix_world.h"
#include "registry/registry_ops.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "support/wizard_test_end.h"
#include "text/hex_text.h"
#include "wizard/catalogue_trust.h"

using std::string;
using std::vector;

namespace {

const int kRefusalStyle = kBoxOk | kBoxIconCritical;

// The serial line goes into [Main] just before Program0, so it has to bring its own line end, or
// be empty for a catalogue without a Serial.
string Catalogue(const string& serialLine) {
  return "[Main]\r\nCount=1\r\n" + serialLine + "Program0=Editor\r\n[Editor]\r\nName=Text Editor\r\nVersion=2.1\r\n";
}

string Ok(const string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const char kNotFound[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

// The keys are made anew in each run, so tests compare ids and signatures with computed values and
// never with fixed text.
P256PrivateKey NewKey() {
  P256PrivateKey key;
  EXPECT_TRUE(P256Generate(&key));
  return key;
}

// Signs as a publisher would: hash the exact bytes of the catalogue, name the key by its id, sign
// the digest and write both as text. The signature fits those bytes alone, so one changed
// character makes it wrong.
string SignatureText(const string& bytes, const P256PrivateKey& key) {
  Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  Sha256Digest digest;
  EXPECT_TRUE(hash.Finish(&digest));
  CatalogueSignature signature;
  signature.keyId = PublisherKeyId(key.publicKey);
  EXPECT_TRUE(P256Sign(key, digest, &signature.signature));
  return CatalogueSignatureText(signature);
}

// The tests differ in which keys the program knows. publisher_ is the key set for every test,
// rotated_ is a second one that some tests add, and stranger_ signs but is never among the known
// keys.
class CatalogueTrustTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the three keys are generated a single time and shared by its
  // tests.
  static void SetUpTestSuite() {
    publisher_ = NewKey();
    rotated_ = NewKey();
    stranger_ = NewKey();
  }

  void SetUp() override {
    ResetPosixHost();
    saved_ = SetupSettings;
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.UserAgentLine = "User-Agent: DARovad/1.2.0\r\n";
    SetupSettings.BaseUrl = "http://catalogue.test";
    // With at least one key here, Next asks for a signature as well as the catalogue.
    SetupSettings.PublisherKeys = {publisher_.publicKey};
    programFolder_ = FreshTestFolder();
    SetWorldOwnModule(programFolder_ + "DARovad.exe", ModuleVersion{1, 2, 0, 1});
    NewWindow();
  }
  void TearDown() override {
    // Takes back the key resources that the start-up test plants, even if that test stops early at
    // an ASSERT.
    SetWorldResources(PUBLISHER_KEY_TYPE, {});
    EndWizardTest(w_, saved_);
  }

  // Assigning a new window destroys the old one, and with it the list, the page and the catalogue
  // path it held.
  void NewWindow() {
    w_ = std::make_unique<SetupMain>();
    w_->Show();
    w_->UseProxy->SetValue(0);
  }

  SocketScript& Server() { return ScriptPeer("catalogue.test", "80"); }
  string Beside(const string& name) const { return programFolder_ + "download\\" + name; }
  void StoreHighestSerial(int serial) {
    CreateRegValue(SetupSettings.MachineRegistryRoot);
    SetRegValue(HighestSerialPath(), RegValue(serial), kRegDword);
  }

  // What a refusal must leave behind: the welcome page, ready for another try, with Next enabled
  // and Back not. CataloguePath has to be empty too, so that it does not lead to the refused
  // catalogue.
  void ExpectWelcomePageWithNothingListed() {
    EXPECT_EQ(0, w_->CurrentPage);
    EXPECT_TRUE(w_->Page(0)->IsShown());
    EXPECT_TRUE(w_->Page(0)->enabled);
    EXPECT_TRUE(w_->cmdNext->enabled);
    EXPECT_FALSE(w_->cmdBack->enabled);
    EXPECT_EQ("Click \"Next\" to start.", w_->Label6->caption);
    EXPECT_TRUE(w_->ProgramList->items.empty());
    EXPECT_EQ("", w_->CataloguePath);
  }

  static P256PrivateKey publisher_, rotated_, stranger_;
  SetupSettingsRecord saved_;
  std::unique_ptr<SetupMain> w_;
  string programFolder_;
};

P256PrivateKey CatalogueTrustTest::publisher_, CatalogueTrustTest::rotated_, CatalogueTrustTest::stranger_;

TEST_F(CatalogueTrustTest, TheSignatureAndSerialDecideWhetherTheFetchedCatalogueIsListed) {
  const string signedBytes = Catalogue("Serial=5\r\n");
  const string good = SignatureText(signedBytes, publisher_);
  string changed = signedBytes;
  changed[changed.find("2.1")] = '3';
  struct Case {
    const char* name;
    string catalogue;
    const char* signatureReply;  // null: the server has no signature (404)
    string signature;
    int storedSerial;
    const char* box;  // null: listed
    int serialAfter;
  };
  const Case cases[] = {
      {"good", signedBytes, "", good, 0, nullptr, 5},
      {"good, the Serial as high as the machine's", signedBytes, "", good, 5, nullptr, 5},
      {"good, by the second key the exe carries", signedBytes, "", SignatureText(signedBytes, rotated_), 4,
       nullptr, 5},
      {"missing", signedBytes, nullptr, "", 0,
       "The program listing cannot be trusted: its signature (programlist.ini.sig) is missing.  Nothing of it was "
       "used.",
       0},
      {"damaged", signedBytes, "", good.substr(0, good.size() - 5), 0,
       "The program listing cannot be trusted: its signature (programlist.ini.sig) is damaged.  Nothing of it was "
       "used.",
       0},
      {"another key", signedBytes, "", SignatureText(signedBytes, stranger_), 0,
       "The program listing cannot be trusted: it was signed with a key that this setup program does not know.  "
       "Nothing of it was used.",
       0},
      {"a changed byte", changed, "", good, 0,
       "The program listing cannot be trusted: it does not match its signature, so it was changed after it was "
       "signed.  Nothing of it was used.",
       0},
      {"an older Serial", signedBytes, "", good, 6,
       "The program listing cannot be trusted: it is older (Serial 5) than one this computer has already used "
       "(Serial 6).  Nothing of it was used.",
       6},
      {"a signature over 64 KiB", signedBytes, "", good + string(64 * 1024, ' '), 0,
       "The program listing cannot be trusted: its signature (programlist.ini.sig) is larger than 64 KiB, so setup "
       "does not read it.  Nothing of it was used.",
       0},
      {"no Serial counts as 0", Catalogue(""), "", SignatureText(Catalogue(""), publisher_), 1,
       "The program listing cannot be trusted: it is older (Serial 0) than one this computer has already used "
       "(Serial 1).  Nothing of it was used.",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPosixHost();
    SetupSettings.MachineRegistryRoot = FreshTestKey();
    SetupSettings.PublisherKeys = {publisher_.publicKey, rotated_.publicKey};
    if (c.storedSerial) StoreHighestSerial(c.storedSerial);
    DeleteOneFile(Beside("programlist.ini"));
    DeleteOneFile(Beside("programlist.ini.sig"));
    NewWindow();
    Server().Accept().ExpectRequest().Reply(Ok(c.catalogue));
    Server().Accept().ExpectRequest().Reply(c.signatureReply ? Ok(c.signature) : string(kNotFound));
    if (c.box) ExpectMessageBox(c.box, kRefusalStyle, kAnswerOk);
    w_->cmdNext->RaiseClick();

    ASSERT_EQ(2u, Server().Requests().size());
    EXPECT_EQ(0u, Server().Requests()[1].find("GET /programlist.ini.sig HTTP/1.1\r\n"));
    EXPECT_EQ(c.serialAfter, HighestVerifiedSerial());
    if (c.box) {
      ExpectWelcomePageWithNothingListed();
      // Nothing of it stays in the cache to pass later for a current copy.
      EXPECT_FALSE(FileExists(Beside("programlist.ini")));
      EXPECT_FALSE(FileExists(Beside("programlist.ini.sig")));
      EXPECT_TRUE(PendingMessageBoxes().empty());
    } else {
      EXPECT_EQ(1, w_->CurrentPage);
      EXPECT_EQ(vector<string>{"Text Editor v2.1"}, w_->ProgramList->items);
      EXPECT_EQ(Beside("programlist.ini"), w_->CataloguePath);
    }
  }
}

TEST_F(CatalogueTrustTest, WithoutKeysNoSignatureIsAskedForAndAnyCatalogueIsListed) {
  // The window was already made with a key set, so the key list is looked at when Next is clicked
  // and not when the window is created.
  SetupSettings.PublisherKeys.clear();
  // Serial 1 against a stored 9 would be refused under a key; without keys the Serial is not
  // checked either.
  StoreHighestSerial(9);
  Server().Accept().ExpectRequest().Reply(Ok(Catalogue("Serial=1\r\n")));
  w_->cmdNext->RaiseClick();
  EXPECT_EQ(1u, Server().Requests().size());
  EXPECT_EQ(1, w_->CurrentPage);
  EXPECT_EQ(1u, w_->ProgramList->items.size());
}

TEST_F(CatalogueTrustTest, ARefusedCatalogueIsFetchedAndCheckedAgainAndNoOldSignatureStandsIn) {
  const string bytes = Catalogue("Serial=2\r\n");
  const string missing = RefusalText(kCatalogueSignatureMissing, 0, 0);
  Server().Accept().ExpectRequest().Reply(Ok(bytes));
  Server().Accept().ExpectRequest().Reply(kNotFound);
  ExpectMessageBox(missing, kRefusalStyle, kAnswerOk);
  w_->cmdNext->RaiseClick();
  ExpectWelcomePageWithNothingListed();

  // The refused catalogue was not kept, so both files are fetched again and both replies have to
  // be queued.
  Server().Accept().ExpectRequest().Reply(Ok(bytes));
  Server().Accept().ExpectRequest().Reply(Ok(SignatureText(bytes, publisher_)));
  w_->cmdNext->RaiseClick();
  EXPECT_EQ(1, w_->CurrentPage);
  EXPECT_EQ(2, HighestVerifiedSerial());

  // The catalogue fetched again while the server lost the signature: the copy cached before does not count.
  w_->cmdBack->RaiseClick();
  // Only the catalogue is deleted. The signature cached in the last round would fit the same
  // bytes, so the refusal below shows that a new catalogue needs a newly fetched signature.
  ASSERT_TRUE(DeleteOneFile(Beside("programlist.ini")));
  Server().Accept().ExpectRequest().Reply(Ok(bytes));
  Server().Accept().ExpectRequest().Reply(kNotFound);
  ExpectMessageBox(missing, kRefusalStyle, kAnswerOk);
  w_->cmdNext->RaiseClick();
  EXPECT_EQ(0, w_->CurrentPage);
  EXPECT_EQ("", w_->CataloguePath);
  // Three rounds, each with one request for the catalogue and one for the signature.
  EXPECT_EQ(6u, Server().Requests().size());
}

TEST_F(CatalogueTrustTest, OfflineTheSignatureComesFromBesideTheProgramAsTheCatalogueDoes) {
  const string bytes = Catalogue("Serial=3\r\n");
  PlantFile(Beside("programlist.ini"), bytes);
  w_->OfflineInstall->SetValue(1);

  // Without it, the engine's offline question answered No leaves no signature.
  ExpectMessageBox("File does not exist.  Do you want to switch to online installation mode?",
                   kBoxYesNo | kBoxIconExclamation, kAnswerNo);
  // Second of two boxes: the question about the missing file comes first, and the refusal follows
  // from the answer No.
  ExpectMessageBox(RefusalText(kCatalogueSignatureMissing, 0, 0), kRefusalStyle, kAnswerOk);
  w_->cmdNext->RaiseClick();
  ExpectWelcomePageWithNothingListed();

  // Only the signature is added before the second click. The planted catalogue is therefore still
  // there after the offline refusal, unlike a refused catalogue that was fetched.
  PlantFile(Beside("programlist.ini.sig"), SignatureText(bytes, publisher_));
  w_->cmdNext->RaiseClick();
  EXPECT_EQ(1, w_->CurrentPage);
  EXPECT_EQ(1u, w_->ProgramList->items.size());
  EXPECT_EQ(0, Server().Attempts());
  EXPECT_EQ(3, HighestVerifiedSerial());
}

// ---- The install run ----

// The catalogue with its program's archive pinned, as a catalogue under a key must have it.
string PinnedCatalogue(const string& archive) {
  Sha256 hash;
  hash.Add(archive.data(), archive.size());
  Sha256Digest digest;
  EXPECT_TRUE(hash.Finish(&digest));
  // The digest is listed under the same path that Program names, which ties the download to its
  // pin. The test has to serve exactly the bytes that were passed in here.
  const string hex = HexText(digest.bytes, sizeof digest.bytes);
  return "[Main]\r\nCount=1\r\nSerial=4\r\nHost=http://catalogue.test\r\nProgram0=Editor\r\n"
         "[Editor]\r\nName=Text Editor\r\nProgram=/files/editor.zip\r\nInstallTo=$(AppPath)Editor\r\n"
         "[SHA256]\r\n/files/editor.zip=" + hex + "\r\n";
}

TEST_F(CatalogueTrustTest, TheInstallFolderTakesTheSignatureWithTheCatalogue) {
  // The bytes match their pin but cannot be unpacked, which is enough here: the test looks at
  // where the catalogue and its signature end up and not at the installed program.
  const string archive = "PK not really an archive";
  const string bytes = PinnedCatalogue(archive);
  const string signature = SignatureText(bytes, publisher_);
  Server().Accept().ExpectRequest().Reply(Ok(bytes));
  Server().Accept().ExpectRequest().Reply(Ok(signature));
  w_->cmdNext->RaiseClick();
  w_->ProgramList->ToggleItem(0);
  const string install = FreshTestFolder() + "Target\\";
  w_->InstallPath->SetCaption(install);
  w_->cmdNext->RaiseClick();
  // Page 2 is the last stop before the install, and the next click starts it.
  ASSERT_EQ(2, w_->CurrentPage);
  Server().Accept().ExpectRequest().Reply(Ok(archive));
  w_->cmdNext->RaiseClick();

  EXPECT_EQ(install + "download\\programlist.ini", w_->CataloguePath);
  EXPECT_EQ(bytes, ReadFileOr(install + "download\\programlist.ini", "<missing>"));
  // Compared byte for byte, because a signature only fits the catalogue exactly as it was signed.
  EXPECT_EQ(signature, ReadFileOr(install + "download\\programlist.ini.sig", "<missing>"));
  // The pair is moved and not copied: neither file stays beside the program.
  EXPECT_FALSE(FileExists(Beside("programlist.ini.sig")));
  EXPECT_FALSE(FileExists(Beside("programlist.ini")));
}

TEST_F(CatalogueTrustTest, ACatalogueFetchedAgainAtFinishAndRefusedInstallsNothing) {
  const string bytes = PinnedCatalogue("PK");
  const string signature = SignatureText(bytes, publisher_);
  Server().Accept().ExpectRequest().Reply(Ok(bytes));
  Server().Accept().ExpectRequest().Reply(Ok(signature));
  w_->cmdNext->RaiseClick();
  w_->ProgramList->ToggleItem(0);
  w_->cmdNext->RaiseClick();
  // The first check has passed by now, so the refusal below comes from the check made again when
  // the install starts.
  ASSERT_EQ(2, w_->CurrentPage);

  // Gone before Finish, and what the server sends now is not what was signed.
  ASSERT_TRUE(DeleteOneFile(Beside("programlist.ini")));
  string changed = bytes;
  // find stops at the first match, the Program line, so the [SHA256] entry keeps the old path.
  // Both paths have 17 characters, which leaves the rest of the text where it was.
  changed.replace(changed.find("/files/editor.zip"), 17, "/files/trojan.zip");
  Server().Accept().ExpectRequest().Reply(Ok(changed));
  Server().Accept().ExpectRequest().Reply(Ok(signature));
  ExpectMessageBox(RefusalText(kCatalogueSignatureWrong, 0, 0), kRefusalStyle, kAnswerOk);
  w_->cmdNext->RaiseClick();

  // Two requests from the first Next and two from the last. The archive is never asked for.
  EXPECT_EQ(4u, Server().Requests().size());
  EXPECT_EQ("", w_->CataloguePath);
  EXPECT_FALSE(SetupSettings.InstallSucceeded);
  EXPECT_EQ("Installation incomplete.", w_->Label4->caption);
  // The run still comes to its end after the refusal, with the incomplete text shown and the
  // closing timer started.
  EXPECT_TRUE(w_->DelayEnd->enabled);
}

TEST_F(CatalogueTrustTest, StartUpTakesEveryKeyResourceAndABrokenOneAsAKeyThatVerifiesNothing) {
  // The middle resource is no key text, so the test can see both what becomes of it and whether
  // its neighbours keep their places.
  SetWorldResources(PUBLISHER_KEY_TYPE,
                    {PublicKeyText(publisher_.publicKey), "not a key", PublicKeyText(rotated_.publicKey)});
  FillSetupSettings();
  ASSERT_EQ(3u, SetupSettings.PublisherKeys.size());
  EXPECT_EQ(PublisherKeyId(publisher_.publicKey), PublisherKeyId(SetupSettings.PublisherKeys[0]));
  // A resource that cannot be read stays in the list as a default key, so it still counts as a
  // key. Were it dropped, a program whose only key is broken would have an empty list, and an
  // empty list means that catalogues are accepted unsigned.
  EXPECT_EQ(PublisherKeyId(P256PublicKey()), PublisherKeyId(SetupSettings.PublisherKeys[1]));
  EXPECT_EQ(PublisherKeyId(rotated_.publicKey), PublisherKeyId(SetupSettings.PublisherKeys[2]));

  SetWorldResources(PUBLISHER_KEY_TYPE, {});
  // Filling the settings again replaces the list and does not add to it, so the three keys from
  // before are gone.
  FillSetupSettings();
  EXPECT_TRUE(SetupSettings.PublisherKeys.empty());
}

}  // namespace
