// publish_tool_test.cpp: the publisher's tool on publisher folders made by the test: check's messages, fill, hash, and the program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue_signature.h"
#include "files/file_helpers.h"
#include "platform/posix/posix_world.h"
#include "publish/publish_commands.h"
#include "support/pe_image_fixture.h"
#include "support/publish_command.h"
#include "support/test_files.h"
#include "support/test_world.h"

namespace {

// The test publisher's catalogue; @SPELL_SIZE@ is the size of spell.dll.
const char kCatalogue[] =
    "; the test publisher\n"
    "[Main]\n"
    "Count=2\n"
    "Host=http://127.0.0.1:1\n"
    "Program0=Editor\n"
    "Program1=Viewer\n"
    "\n"
    "[Editor]\n"
    "Name=Editor\n"
    "Program=/files/editor.zip\n"
    "RuntimeCount=2\n"
    "File0=/runtime/spell.zip|$(AppPath)|no||yes|Sat, 02 May 2026 10:20:30 GMT|@SPELL_SIZE@|1.2.3.4\n"
    "File1=Common\n"
    "\n"
    "[Viewer]\n"
    "Name=Viewer\n"
    "Program=/files/viewer.zip\n"
    "RuntimeCount=1\n"
    "File0=Common\n"
    "\n"
    "[Common]\n"
    "Count=1\n"
    "File0=/runtime/common.zip|$(winsyspath)\n";

// An ASSERT macro needs a void function and returns from this one only, so after a failed command
// the caller still goes on, with the failure recorded.
void RunShell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Changes the first occurrence only, so the search text must be long enough to hit the intended
// place: "Count=2" also lies inside "RuntimeCount=2", but the one under [Main] comes first. A text
// that is not found fails the test and comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The number of the first line holding marker, from 1.
int LineOf(const std::string& text, const std::string& marker) {
  size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  int line = 1;
  // Counts the line ends before the marker. "Count=2" in the plain catalogue follows two of them,
  // so the answer is 3. When the marker is missing, the second bound stops the loop at the end of
  // the text.
  for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

// A publisher's folder in the test's world, its archives made by zip on the
// host: two programs, a single runtime entry whose first entry is a DLL of
// version 1.2.3.4 dated 2 May 2026 10:20:30, and a group shared by both
// (common.dll, 2.2.3.4 of 2 January 2020 03:04:06).
class PublisherFolder : public testing::Test {
 protected:
  // Runs before each test and is called again by hand for each case of the broken folder test, so
  // it assigns every member anew and relies on nothing left from an earlier call.
  void SetUp() override {
    // The trailing backslash is kept in both folder names, because the tests append file names to
    // them directly.
    www = FreshTestFolder() + "www\\";
    source = FreshTestFolder();
    PeImageFixture dll;
    spellDll = BuildPeImage(dll);
    PlantFile(source + "spell.dll", spellDll);
    PlantFile(source + "readme.txt", "read me");
    PlantFile(source + "editor.exe", "MZ editor");
    PlantFile(source + "viewer.exe", "MZ viewer");
    dll.fileVersion[0] = 2;
    PlantFile(source + "common.dll", BuildPeImage(dll));
    // Both folders must exist before the shell command runs, since zip does not create the folder
    // its archive goes into.
    EnsureFolder(www + "files\\");
    EnsureFolder(www + "runtime\\");
    // The command below sets the file times before zip stores them. It names spell.dll ahead of
    // readme.txt because fields 5 to 7 are compared with the first entry. The -X option leaves out
    // the extra time fields, so the plain zip time counts; that has steps of two seconds, which
    // the even seconds 30 and 06 survive.
    std::string out = HostPathOf(www);
    // Stored in one fixed zone, so the entries carry these local times anywhere.
    RunShell("cd '" + HostPathOf(source) + "' && export TZ=UTC0 && touch -t 202605021020.30 spell.dll && touch -t 202001020304.06 common.dll && zip -q -X '" +
        out + "/runtime/spell.zip' spell.dll readme.txt && zip -q -X '" + out +
        "/runtime/common.zip' common.dll && zip -q -X '" + out + "/files/editor.zip' editor.exe && zip -q -X '" +
        out + "/files/viewer.zip' viewer.exe");
    // The size comes from the image just built, so field 6 is right from the start. The catalogue
    // planted here has no [SHA256] section, no serial and no signature; tests that need them run
    // hash or sign first.
    catalogue = Replaced(kCatalogue, "@SPELL_SIZE@", std::to_string(spellDll.size()));
    PlantFile(www + "programlist.ini", catalogue);
  }

  std::string Catalogue() { return ReadFileOr(www + "programlist.ini", "(missing)"); }

  std::string www, source, catalogue, spellDll;
};

// A fault put into the good folder, and the one message check gives for it,
// at the line of the first line holding the marker (in the catalogue as check reads it).
struct BrokenFolder {
  const char* name;
  // Gets the folder after hash has run, and the catalogue's text in memory. The loop writes that
  // text back afterwards, so a change made to the catalogue on disk is lost unless it is also read
  // into the text.
  std::function<void(const std::string& www, std::string* catalogue)> breakIt;
  const char* lineMarker;
  const char* message;
};

TEST_F(PublisherFolder, CheckNamesEachProblemWithItsLine) {
  // Hashing first gives the catalogue its [SHA256] section. The clean result below then shows that
  // each later message comes from the one change a case makes.
  ASSERT_EQ(Command({"hash", www}).code, 0);
  Outcome good = Command({"check", www});
  EXPECT_EQ(good.code, 0) << good.out << good.err;
  EXPECT_EQ(good.out, "no problems found\n");

  // Builds a change that touches only the catalogue's text. The copied captures are pointers,
  // which stay valid because the cases pass string literals.
  auto edit = [](const char* from, const char* to) {
    return [=](const std::string&, std::string* text) { *text = Replaced(*text, from, to); };
  };
  // Each case must cause exactly one message. Some search texts span two lines for that reason:
  // "Count=1" alone would first hit the RuntimeCount of [Viewer], so the group case includes the
  // File0 line of [Common].
  const BrokenFolder cases[] = {
      {"missing file", [](const std::string& w, std::string*) { DeleteOneFile(w + "files\\viewer.zip"); },
       "Program=/files/viewer.zip", "/files/viewer.zip: no such file in the folder"},
      {"changed byte", [](const std::string& w, std::string*) {
         std::string bytes = ReadFileOr(w + "files\\editor.zip", "");
         // Flipping one bit is certain to change the byte and keeps the file's size. The catalogue
         // still holds the old hash, so the message points at the line under [SHA256] and not at
         // the Program line.
         bytes[bytes.size() / 2] ^= 1;
         PlantFile(w + "files\\editor.zip", bytes);
       }, "/files/editor.zip=", "/files/editor.zip: the hash does not match the file"},
      {"path without slash", edit("Program=/files/viewer.zip", "Program=files/viewer.zip"),
       "Program=files/viewer.zip", "Program: the path \"files/viewer.zip\" does not begin with \"/\""},
      {"path leaving the folder", edit("Program=/files/viewer.zip", "Program=/files/../../viewer.zip"),
       "Program=/files/../", "/files/../../viewer.zip: the path leaves the folder"},
      {"Count above the programs", edit("Count=2", "Count=3"), "Count=3",
       "[Main] Count=3, but Program2 is missing"},
      {"a program beyond Count", edit("Count=2", "Count=1"), "Count=1", "[Main] Count=1, but Program1 lies beyond it"},
      {"RuntimeCount below the entries", edit("RuntimeCount=2", "RuntimeCount=1"), "RuntimeCount=1",
       "[Editor] RuntimeCount=1, but File1 lies beyond it"},
      {"group Count above its entries", edit("Count=1\nFile0=/runtime/common.zip", "Count=2\nFile0=/runtime/common.zip"),
       "Count=2\nFile0=/runtime/common.zip", "[Common] Count=2, but File1 is missing"},
      {"group named but absent", edit("File0=Common", "File0=Commons"), "File0=Commons",
       "File0 names the group [Commons], which is absent"},
      {"program section absent", edit("Program1=Viewer", "Program1=Viewers"), "Program1=Viewers",
       "Program1 names the program section [Viewers], which is absent"},
      {"field 5", edit("10:20:30 GMT", "10:20:31 GMT"), "File0=/runtime/spell.zip",
       "/runtime/spell.zip: field 5 says Sat, 02 May 2026 10:20:31 GMT, the first entry (spell.dll) is dated "
       "Sat, 02 May 2026 10:20:30 GMT"},
      {"field 5 no date", edit("Sat, 02 May 2026 10:20:30 GMT", "yesterday"), "File0=/runtime/spell.zip",
       "/runtime/spell.zip: field 5 \"yesterday\" is no HTTP date"},
      {"field 6", edit("GMT|1024|", "GMT|1023|"), "File0=/runtime/spell.zip",
       "/runtime/spell.zip: field 6 says 1023 bytes, the first entry (spell.dll) has 1024"},
      {"field 7", edit("|1.2.3.4", "|1.2.3.5"), "File0=/runtime/spell.zip",
       "/runtime/spell.zip: field 7 says 1.2.3.5, the first entry (spell.dll) is version 1.2.3.4"},
      {"not an archive", [](const std::string& w, std::string* text) {
         PlantFile(w + "runtime\\spell.zip", "no zip");
         // Hashing the bad file again makes its hash match, which leaves the unreadable archive as
         // the only problem. Hash rewrites the catalogue on disk, so the text has to be read
         // again.
         ASSERT_EQ(Command({"hash", w}).code, 0);
         *text = ReadFileOr(w + "programlist.ini", "");
       },
       "File0=/runtime/spell.zip", "/runtime/spell.zip: not a readable zip archive"},
      {"hash not hex", edit("/files/viewer.zip=", "/files/viewer.zip=zz"), "/files/viewer.zip=zz",
       "/files/viewer.zip: the hash is not 64 hexadecimal digits"},
      {"no hash under [SHA256]", edit("\n/files/viewer.zip=", "\n;/files/viewer.zip="), "Program=/files/viewer.zip",
       "/files/viewer.zip: no hash in [SHA256]"},
  };
  // The cases search for "GMT|1024|", so another image size would make them fail for a reason that
  // has nothing to do with check.
  ASSERT_EQ(spellDll.size(), 1024u) << "the field 6 case assumes the fixture's size";
  for (const BrokenFolder& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds the folder anew, so that a file deleted or changed by one case does not add a message
    // to the next.
    SetUp();
    ASSERT_EQ(Command({"hash", www}).code, 0);
    std::string text = Catalogue();
    c.breakIt(www, &text);
    // Written even when a case changed only the archives; the text is then the same as before.
    PlantFile(www + "programlist.ini", text);
    Outcome outcome = Command({"check", www});
    EXPECT_EQ(outcome.code, 1);
    // The whole output is compared, so a second message would fail the case too. For "Count above
    // the programs" it is "programlist.ini:3: [Main] Count=3, but Program2 is missing". The line
    // is looked up in the changed text, as an edit may alter the marked line.
    EXPECT_EQ(outcome.out, "programlist.ini:" + std::to_string(LineOf(text, c.lineMarker)) + ": " + c.message + "\n");
  }
}

// The file's SHA-256 as the host's sha256sum gives it.
std::string HostSha256(const std::string& worldPath) {
  // Taking the hash from another program keeps the expected values independent of the code under
  // test.
  std::string command = "sha256sum '" + HostPathOf(worldPath) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  char digits[65] = {};
  // The tool prints the 64 digits first and the file name after them, so reading stops at 64. The
  // last of the 65 zeroed characters ends the string.
  bool read = pipe && std::fread(digits, 1, 64, pipe) == 64;
  if (pipe) pclose(pipe);
  EXPECT_TRUE(read) << command;
  return digits;
}

TEST_F(PublisherFolder, HashReplacesAndAddsValuesAndKeepsEveryOtherByte) {
  // CR LF lines, comments, a stale value under a key in other letter case, a
  // key of no file, and a last line without its end.
  std::string text = Replaced(catalogue, "; the test publisher\n", "; the test publisher\n[SHA256]\n"
                              "; pinned files\n/FILES/Editor.zip = 00\n/old.zip=11\n\n");
  std::string crlf;
  // Turns each line end into CR LF, including those of the section just added, which now stands
  // ahead of [Main].
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Drops the final CR LF, two characters, so the last line of [Common] has no end.
  crlf.resize(crlf.size() - 2);
  PlantFile(www + "programlist.ini", crlf);

  Outcome outcome = Command({"hash", www});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  // Both programs use the group [Common], yet its archive counts once: editor, spell, common and
  // viewer make 4.
  EXPECT_EQ(outcome.out, "4 files hashed\n");
  // The key matches in another letter case, and only the value after it is replaced: its spelling
  // and the spaces around "=" stay.
  std::string expected = Replaced(crlf, "/FILES/Editor.zip = 00", "/FILES/Editor.zip = " + HostSha256(www + "files\\editor.zip"));
  // Missing keys go after the section's last key, ahead of the blank line, with the file's own CR
  // LF ends. The entry for /old.zip stays although no program names it.
  expected = Replaced(expected, "/old.zip=11\r\n", "/old.zip=11\r\n/runtime/spell.zip=" + HostSha256(www + "runtime\\spell.zip") +
                      "\r\n/runtime/common.zip=" + HostSha256(www + "runtime\\common.zip") + "\r\n/files/viewer.zip=" +
                      HostSha256(www + "files\\viewer.zip") + "\r\n");
  EXPECT_EQ(Catalogue(), expected);
  // Hashed again, nothing changes.
  EXPECT_EQ(Command({"hash", www}).code, 0);
  EXPECT_EQ(Catalogue(), expected);
}

TEST_F(PublisherFolder, HashAddsTheSectionAndRefusesWhenAFileIsMissing) {
  EXPECT_EQ(Command({"hash", www}).code, 0);
  // Without a section, one is added at the end after a blank line. The keys follow the catalogue:
  // a program's own archive, then its runtime entries with groups followed in place, then the next
  // program. That puts common.zip before viewer.zip.
  EXPECT_EQ(Catalogue(), catalogue + "\n[SHA256]\n/files/editor.zip=" + HostSha256(www + "files\\editor.zip") +
                             "\n/runtime/spell.zip=" + HostSha256(www + "runtime\\spell.zip") +
                             "\n/runtime/common.zip=" + HostSha256(www + "runtime\\common.zip") +
                             "\n/files/viewer.zip=" + HostSha256(www + "files\\viewer.zip") + "\n");

  PlantFile(www + "programlist.ini", catalogue);
  DeleteOneFile(www + "runtime\\common.zip");
  Outcome outcome = Command({"hash", www});
  EXPECT_EQ(outcome.code, 1);
  // The line is the one inside [Common] that names the file, and it is reported once though two
  // programs reach it.
  EXPECT_EQ(outcome.err, "programlist.ini:" + std::to_string(LineOf(catalogue, "File0=/runtime/common.zip")) +
                             ": /runtime/common.zip: no such file in the folder\nprogramlist.ini: left unchanged\n");
  // One missing file stops the whole write: the three archives that could be hashed leave no trace
  // in the catalogue.
  EXPECT_EQ(Catalogue(), catalogue);

  // A key of [SHA256] ends at its first "=": such a path cannot be pinned.
  PlantFile(www + "runtime\\common.zip", "x");
  // The file does exist, so the refusal can only concern its name. The one-letter common.zip is
  // enough here because hash does not need a readable archive.
  PlantFile(www + "files\\a=b.zip", "x");
  std::string withEquals = Replaced(catalogue, "Program=/files/viewer.zip", "Program=/files/a=b.zip");
  PlantFile(www + "programlist.ini", withEquals);
  outcome = Command({"hash", www});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.err, "programlist.ini:" + std::to_string(LineOf(withEquals, "Program=/files/a=b.zip")) +
                             ": /files/a=b.zip: holds \"=\", so no [SHA256] key can name it\nprogramlist.ini: left unchanged\n");
}

TEST_F(PublisherFolder, FillWritesFieldsFiveToSevenOfSevenFieldSpecifications) {
  // Blank and wrong fields, spaces kept around them; a spec of two fields is no business of fill's.
  std::string text = Replaced(catalogue, "|Sat, 02 May 2026 10:20:30 GMT|1024|1.2.3.4", "| |  7 |x");
  // Fields are counted from the one after the path, so $(winsyspath) is field 1 and the six bars
  // open the empty fields 2 to 7. Fill writes 5 to 7 and leaves 2 to 4 blank.
  text = Replaced(text, "File0=/runtime/common.zip|$(winsyspath)", "File0=/runtime/common.zip|$(winsyspath)||||||");
  text = Replaced(text, "File0=Common\n\n[Common]", "File0=Common\nFile1=/files/editor.zip|$(AppPath)|\n\n[Common]");
  // The added File1 would lie beyond a RuntimeCount of 1, which check reports. The first match is
  // the one in [Viewer], as [Editor] already says 2.
  text = Replaced(text, "RuntimeCount=1", "RuntimeCount=2");
  PlantFile(www + "programlist.ini", text);

  Outcome outcome = Command({"fill", www});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  // The two are spell.zip and common.zip; the shared group is filled once, and the short
  // specification is not counted.
  EXPECT_EQ(outcome.out, "2 install specifications filled\n");
  // Spaces around a value stay, so "  7 " becomes "  1024 ", while a field of nothing but a space
  // is replaced whole.
  std::string expected = Replaced(text, "| |  7 |x", "|Sat, 02 May 2026 10:20:30 GMT|  1024 |1.2.3.4");
  expected = Replaced(expected, "$(winsyspath)||||||", "$(winsyspath)||||Thu, 02 Jan 2020 03:04:06 GMT|1024|2.2.3.4");
  EXPECT_EQ(Catalogue(), expected);
  // Hash has not run here: check accepts a catalogue with no [SHA256] section at all, and asks for
  // a hash per file only once the section exists.
  EXPECT_EQ(Command({"check", www}).out, "no problems found\n");
}

// The program's own output and exit code, run from the host folder here.
Outcome RunTool(const std::string& here, const std::string& arguments) {
  // The shell reports the exit code on the last line.
  std::string command = "cd '" + here + "' && '" DAROVAD_PUBLISH_TOOL "' " + arguments + " 2>&1; echo \"exit $?\"";
  // The command sends the program's errors into its output, so err stays empty and the tests
  // compare out alone.
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, got);
  pclose(pipe);
  // Searches from the end, because the program's own text might hold the same word. This also
  // works when its last line has no line end.
  size_t last = outcome.out.rfind("exit ");
  if (last == std::string::npos) return outcome;
  outcome.code = std::atoi(outcome.out.c_str() + last + 5);
  // Cuts the shell's line off, leaving exactly what the program printed.
  outcome.out.resize(last);
  return outcome;
}

TEST_F(PublisherFolder, TheProgramTakesHostPathsAndShowsItsUsage) {
  // The trailing backslash is dropped first so that DirectoryPart gives the folder holding www and
  // not www itself.
  std::string parent = HostPathOf(DirectoryPart(www.substr(0, www.size() - 1)) + "\\");
  Outcome relative = RunTool(parent, "check www");
  EXPECT_EQ(relative.code, 0) << relative.out;
  EXPECT_EQ(relative.out, "no problems found\n");
  DeleteOneFile(www + "files\\editor.zip");
  Outcome absolute = RunTool("/", "check '" + parent + "/www'");
  EXPECT_EQ(absolute.code, 1);
  EXPECT_EQ(absolute.out, "programlist.ini:10: /files/editor.zip: no such file in the folder\n");

  // No command, no folder, too many arguments, a missing key and an unknown command all give the
  // usage with code 2, which sets them apart from code 1 for problems found.
  for (const char* wrong : {"", "hash", "check a b c", "sign www", "frobnicate www"}) {
    Outcome usage = RunTool(parent, wrong);
    EXPECT_EQ(usage.code, 2) << wrong;
    EXPECT_EQ(usage.out, PublishUsage()) << wrong;
  }
}

// Uses EXPECT because a function that returns a value cannot hold an ASSERT; text that does not
// parse fails the test and the key is returned as it stands.
P256PublicKey ReadPublic(const std::string& path) {
  P256PublicKey key;
  EXPECT_TRUE(ParsePublicKeyText(ReadFileOr(path, ""), &key)) << path;
  return key;
}

TEST_F(PublisherFolder, KeygenMakesAPrivateFileAndNeverOverwritesOne) {
  std::string keys = FreshTestFolder();
  Outcome made = Command({"keygen", keys + "publisher"});
  ASSERT_EQ(made.code, 0) << made.err;
  std::string privateText = ReadFileOr(keys + "publisher", ""), publicText = ReadFileOr(keys + "publisher.pub", "");
  P256PrivateKey key;
  P256PublicKey publicKey;
  ASSERT_TRUE(ParsePrivateKeyText(privateText, &key));
  ASSERT_TRUE(ParsePublicKeyText(publicText, &publicKey));
  // The public half held in the private key must give the same text as the .pub file, or
  // signatures would not verify with the published key.
  EXPECT_EQ(PublicKeyText(key.publicKey), publicText);
  EXPECT_EQ(made.out, "key " + PublisherKeyId(publicKey) + ": private key in " + keys + "publisher, public key in " +
                          keys + "publisher.pub\n");
  namespace fs = std::filesystem;
  // Compared for equality, so a right given to group or others fails as surely as one the owner
  // lacks.
  EXPECT_EQ(fs::status(HostPathOf(keys + "publisher")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Neither an existing private key nor a public one left beside a lost private key is replaced.
  Outcome again = Command({"keygen", keys + "publisher"});
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.err, keys + "publisher: exists already; a key is never overwritten\n");
  EXPECT_EQ(ReadFileOr(keys + "publisher", ""), privateText);
  DeleteOneFile(keys + "publisher");
  EXPECT_EQ(Command({"keygen", keys + "publisher"}).code, 1);
  // The refusal must come before anything is written: a new private key beside the old public one
  // would make a pair that does not match.
  EXPECT_EQ(ReadFileOr(keys + "publisher", "(none)"), "(none)");
  EXPECT_EQ(ReadFileOr(keys + "publisher.pub", ""), publicText);

  // Never made, nor used, beside a catalogue: that folder is served.
  Outcome served = Command({"keygen", www + "key"});
  EXPECT_EQ(served.code, 1);
  EXPECT_EQ(served.err, www + "key: beside a catalogue, in a folder that is served; keep the private key elsewhere\n");
  EXPECT_EQ(ReadFileOr(www + "key", "(none)"), "(none)");
  // A valid private key is planted by hand, so sign can refuse only because of where the key lies.
  // The catalogue compared below shows that no serial was added before the refusal.
  PlantFile(www + "key", privateText);
  EXPECT_EQ(Command({"sign", www, www + "key"}).err, served.err);
  EXPECT_EQ(Catalogue(), catalogue);
}

TEST_F(PublisherFolder, SignRaisesSerialAndVerifyRefusesEveryChange) {
  std::string keys = FreshTestFolder();
  ASSERT_EQ(Command({"keygen", keys + "key"}).code, 0);
  ASSERT_EQ(Command({"keygen", keys + "other"}).code, 0);
  const std::string key = keys + "key", publicKey = keys + "key.pub";

  Outcome first = Command({"sign", www, key});
  ASSERT_EQ(first.code, 0) << first.err;
  // The first signing adds the serial as the last key of [Main], ahead of the blank line; the
  // second, below, raises it in place, so there is still one Serial line.
  EXPECT_EQ(Catalogue(), Replaced(catalogue, "Program1=Viewer\n", "Program1=Viewer\nSerial=1\n"));
  ASSERT_EQ(Command({"sign", www, key}).code, 0);
  const std::string signedText = Replaced(catalogue, "Program1=Viewer\n", "Program1=Viewer\nSerial=2\n");
  EXPECT_EQ(Catalogue(), signedText);
  Outcome good = Command({"verify", www, publicKey});
  EXPECT_EQ(good.code, 0) << good.err;
  EXPECT_EQ(good.out, "programlist.ini.sig: good\n");
  // Given a public key as well, check also verifies the signature.
  EXPECT_EQ(Command({"check", www, publicKey}).out, "no problems found\n");
  // Belongs to the text with Serial=2; the two are kept together to restore a good state before
  // each case.
  const std::string signature = ReadFileOr(www + "programlist.ini.sig", "");

  // The changes capture the test's locals by reference, so they may run only within this test. The
  // message is a string because one of them is put together from the key's id.
  struct Refusal {
    const char* name;
    std::function<void()> change;
    std::string message;
  };
  const Refusal refusals[] = {
      {"a changed catalogue byte", [&] { PlantFile(www + "programlist.ini", Replaced(signedText, "Serial=2", "Serial=3")); },
       "does not verify: the catalogue or the signature changed after signing"},
      {"no signature", [&] { DeleteOneFile(www + "programlist.ini.sig"); }, "missing: the catalogue is not signed"},
      {"a damaged signature", [&] { PlantFile(www + "programlist.ini.sig", signature.substr(0, 40)); },
       "damaged: it is not a signature"},
      {"another key's signature", [&] { ASSERT_EQ(Command({"sign", www, keys + "other"}).code, 0); },
       "made with another key, not " + PublisherKeyId(ReadPublic(publicKey))},
  };
  // A case may alter the catalogue, the signature or both, so both are put back first. Signing
  // with the other key, for example, also raises the serial to 3: the two files then agree with
  // each other, and only the key is wrong.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    PlantFile(www + "programlist.ini", signedText);
    PlantFile(www + "programlist.ini.sig", signature);
    r.change();
    Outcome refused = Command({"verify", www, publicKey});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "programlist.ini.sig: " + r.message + "\n");
    // The same refusal goes to the error text in verify but to the normal output in check, where
    // it counts as a problem found and carries no line number.
    Outcome checked = Command({"check", www, publicKey});
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.out, "programlist.ini.sig: " + r.message + "\n");
  }

  PlantFile(www + "programlist.ini", Replaced(signedText, "Serial=2", "Serial=two"));
  Outcome badSerial = Command({"sign", www, key});
  EXPECT_EQ(badSerial.code, 1);
  // Sign refuses a serial it cannot read and does not start again from 1. The edit leaves the line
  // where it was, so looking it up in the signed text gives the right number, 7.
  EXPECT_EQ(badSerial.err, "programlist.ini:" + std::to_string(LineOf(signedText, "Serial=")) +
                               ": Serial \"two\" is no whole number\n");
  EXPECT_EQ(Command({"verify", www, key}).err, key + ": not a public key\n");
}

}  // namespace
