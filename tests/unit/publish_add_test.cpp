// publish_add_test.cpp: darovad-publish add and remove: the deterministic archive, what the installer unpacks of it, the catalogue's edits and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "installer/zip_entry_walk.h"
#include "platform/file_times.h"
#include "platform/posix/posix_world.h"
#include "publish/catalogue_programs.h"
#include "publish/deterministic_zip.h"
#include "publish/publish_commands.h"
#include "publish/publisher_files.h"
#include "publish/zip_source_tree.h"
#include "support/publish_command.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "text/text_helpers.h"

namespace {

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

// Bytes that deflate well, and bytes that do not.
std::string TextBytes(size_t length, int seed) {
  std::string text;
  for (int line = seed; text.size() < length; ++line) text += "line " + std::to_string(line * 7919 % 100003) + " of the text\r\n";
  return text.substr(0, length);
}
std::string RandomBytes(size_t length, uint32_t seed) {
  std::string bytes(length, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

SystemTime Utc(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second) {
  return SystemTime{year, month, 0, day, hour, minute, second, 0};
}

// A program's folder: small and empty files, files of several deflate
// pieces that shrink and that do not, an empty folder, names whose byte
// order differs from their case-blind order; each file with its own time,
// one on an odd second.
struct TreeFile {
  const char* name;
  std::string bytes;
  SystemTime utc;
};
std::vector<TreeFile> ProgramTree() {
  return {
      {"editor.exe", "MZ" + RandomBytes(70000, 1), Utc(2026, 5, 2, 10, 20, 30)},
      {"Readme.txt", TextBytes(5000, 2), Utc(2024, 1, 2, 3, 4, 7)},
      {"empty.dat", "", Utc(2023, 12, 31, 23, 59, 58)},
      {"data\\big.txt", TextBytes(2500000, 3), Utc(2025, 6, 30, 12, 0, 0)},
      {"data\\noise.bin", RandomBytes(2200000, 4), Utc(2025, 7, 1, 8, 9, 10)},
      {"data\\Sub\\a.txt", "a", Utc(2022, 2, 2, 2, 2, 2)},
  };
}

void PlantTree(const std::string& folder) {
  for (const TreeFile& file : ProgramTree()) {
    PlantFile(folder + file.name, file.bytes);
    ASSERT_TRUE(WriteLastWriteUtc(folder + file.name, file.utc)) << file.name;
  }
  EnsureFolder(folder + "logs\\");
}

std::string ZipOf(const std::string& folder, int threads) {
  std::vector<ZipSourceEntry> entries;
  std::string err;
  EXPECT_TRUE(ReadZipSourceTree(folder, &entries, &err)) << err;
  const std::string archive = FreshTestFolder() + "out.zip";
  EXPECT_TRUE(WriteDeterministicZip(entries, archive, threads, &err)) << err;
  return archive;
}

class PublishZip : public testing::Test {
 protected:
  // Local time one hour ahead of UTC: entries carry local times.
  void SetUp() override { SetWorldTimeZoneBias(-60); }
  void TearDown() override { SetWorldTimeZoneBias(0); }
};

TEST_F(PublishZip, TheSameFilesAndTimesGiveTheSameBytesOnAnyNumberOfThreads) {
  const std::string first = FreshTestFolder(), second = FreshTestFolder() + "elsewhere\\";
  PlantTree(first);
  PlantTree(second);
  const std::string archive = ReadFileOr(ZipOf(first, 1), "");
  ASSERT_FALSE(archive.empty());
  EXPECT_EQ(ReadFileOr(ZipOf(first, 4), ""), archive);
  EXPECT_EQ(ReadFileOr(ZipOf(second, 3), ""), archive);

  const std::string host = HostPathOf(ZipOf(first, 2));
  Shell("unzip -tq '" + host + "'");
  // Sorted by name, byte by byte; noise.bin stored, big.txt deflated; the
  // odd second rounded up; made by MS-DOS 2.0.
  EXPECT_EQ(Shell("unzip -Z1 '" + host + "'"),
            "Readme.txt\ndata/\ndata/Sub/\ndata/Sub/a.txt\ndata/big.txt\ndata/noise.bin\neditor.exe\nempty.dat\nlogs/\n");
  const std::string listing = Shell("TZ=UTC0 unzip -Zl '" + host + "'");
  EXPECT_NE(listing.find("-rw----     2.0 fat     5000 b-"), std::string::npos) << listing;
  EXPECT_NE(listing.find("2200000 stor 25-Jul-01 09:09 data/noise.bin"), std::string::npos) << listing;
  EXPECT_NE(listing.find("defN 24-Jan-02 04:04 Readme.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find("defN 25-Jun-30 13:00 data/big.txt"), std::string::npos) << listing;
}

TEST_F(PublishZip, ALastEntryStoredAfterDeflatingLeavesNothingPastTheEnd) {
  // Its deflated pieces came out longer than the file, so it is written again
  // stored, and the archive must end at its directory all the same.
  const std::string source = FreshTestFolder();
  const std::string noise = RandomBytes(3 * 1024 * 1024 + 5, 9);
  PlantFile(source + "noise.bin", noise);
  const std::string archive = ZipOf(source, 2);
  EXPECT_EQ(ReadFileOr(archive, "").size(), 30 + 9 + noise.size() + 46 + 9 + 22);
  Shell("unzip -tq '" + HostPathOf(archive) + "'");
}

TEST_F(PublishZip, TheInstallerUnpacksTheSourceFilesWithTheirTimes) {
  const std::string source = FreshTestFolder(), into = FreshTestFolder();
  PlantTree(source);
  WalkZipEntries(ZipOf(source, 4), into, false,
                 [](unzFile a, const ZipEntry& e, const std::string& d) { ExtractIfNewer(a, e, d); });
  for (const TreeFile& file : ProgramTree()) {
    EXPECT_EQ(ReadFileOr(into + file.name, "(missing)"), file.bytes) << file.name;
    // The installer dates an empty file at its making.
    if (file.bytes.empty()) continue;
    SystemTime utc;
    ASSERT_TRUE(ReadLastWriteUtc(into + file.name, &utc)) << file.name;
    // Two-second steps, an odd second rounded up.
    SystemTime expected = file.utc;
    expected.second = static_cast<uint16_t>(expected.second + expected.second % 2);
    EXPECT_EQ(std::vector<int>({utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second}),
              std::vector<int>({expected.year, expected.month, expected.day, expected.hour, expected.minute,
                                expected.second}))
        << file.name;
  }
  EXPECT_TRUE(FolderExists(into + "logs"));
}

// Edits of the catalogue's text, kept byte for byte elsewhere.
struct CatalogueCase {
  const char* name;
  std::function<std::string(const std::string&)> edit;
  std::string before, after;
};

ProgramFields Fields(const char* section, const char* version) {
  ProgramFields fields;
  fields.section = section;
  fields.name = std::string("The ") + section;
  fields.version = version;
  fields.program = "/files/" + LowerCase(section) + ".zip";
  return fields;
}

std::string Removed(const std::string& text, const char* section) {
  std::string result, program;
  EXPECT_TRUE(CatalogueWithoutProgram(text, section, &result, &program));
  return result;
}

const char kThree[] =
    "; three programs\n[Main]\nCount=3\nHost=http://h\nProgram0=A\nProgram1=B\nProgram2=C\n\n"
    "[A]\nName=a\n\n; B's comment\n[B]\nName=b\nProgram=/files/b.zip\n\n[C]\nName=c\n\n[SHA256]\n/files/b.zip=00\n";

TEST(PublishCatalogue, EditsKeepTheRestOfTheText) {
  ProgramFields withExe = Fields("Viewer", "2.0");
  withExe.exeFile = "bin\\viewer.exe";
  const CatalogueCase cases[] = {
      {"a new catalogue", [](const std::string& t) { return CatalogueWithProgram(t, Fields("Editor", "1.0")); },
       NewCatalogueText(),
       "; programlist.ini: the programs this folder offers. Host is the address the server sends it at.\r\n"
       "[Main]\r\nCount=1\r\nHost=http://localhost\r\nProgram0=Editor\r\n\r\n"
       "[Editor]\r\nName=The Editor\r\nVersion=1.0\r\nProgram=/files/editor.zip\r\n"},
      {"a new program after a comment and a last line without its end",
       [&](const std::string& t) { return CatalogueWithProgram(t, withExe); },
       "; mine\n[Main]\nCount=1\nProgram0=Editor\n\n[Editor]\n; keep\nName=E",
       "; mine\n[Main]\nCount=2\nProgram0=Editor\nProgram1=Viewer\n\n[Editor]\n; keep\nName=E\n\n"
       "[Viewer]\nName=The Viewer\nVersion=2.0\nProgram=/files/viewer.zip\nEXEFile=bin\\viewer.exe\n"},
      {"an update in CR LF keeps the section's other keys and the list",
       [](const std::string& t) { return CatalogueWithProgram(t, Fields("editor", "1.1")); },
       "[Main]\r\nCount=1\r\nProgram0=Editor\r\n\r\n[Editor]\r\nName=Old\r\nVersion=1.0\r\nRuntimeCount=0\r\n",
       "[Main]\r\nCount=1\r\nProgram0=Editor\r\n\r\n[Editor]\r\nName=The editor\r\nVersion=1.1\r\nRuntimeCount=0\r\n"
       "Program=/files/editor.zip\r\n"},
      {"remove the first", [](const std::string& t) { return Removed(t, "A"); }, kThree,
       "; three programs\n[Main]\nCount=2\nHost=http://h\nProgram0=B\nProgram1=C\n\n"
       "; B's comment\n[B]\nName=b\nProgram=/files/b.zip\n\n[C]\nName=c\n\n[SHA256]\n/files/b.zip=00\n"},
      {"remove the middle, its pin too", [](const std::string& t) { return CatalogueWithoutPin(Removed(t, "b"), "/files/b.zip"); },
       kThree,
       "; three programs\n[Main]\nCount=2\nHost=http://h\nProgram0=A\nProgram1=C\n\n"
       "[A]\nName=a\n\n; B's comment\n[C]\nName=c\n\n[SHA256]\n"},
      {"remove the last", [](const std::string& t) { return Removed(t, "C"); }, kThree,
       "; three programs\n[Main]\nCount=2\nHost=http://h\nProgram0=A\nProgram1=B\n\n"
       "[A]\nName=a\n\n; B's comment\n[B]\nName=b\nProgram=/files/b.zip\n\n[SHA256]\n/files/b.zip=00\n"},
  };
  for (const CatalogueCase& c : cases) EXPECT_EQ(c.edit(c.before), c.after) << c.name;
  std::string result, program;
  EXPECT_FALSE(CatalogueWithoutProgram(kThree, "D", &result, &program));
}

class PublishFolder : public testing::Test {
 protected:
  void SetUp() override {
    www = FreshTestFolder() + "www\\";
    source = FreshTestFolder() + "editor\\";
    EnsureFolder(www);
    PlantFile(source + "editor.exe", "MZ editor " + TextBytes(20000, 5));
    PlantFile(source + "help\\index.txt", TextBytes(3000, 6));
  }
  std::string Catalogue() { return ReadFileOr(www + "programlist.ini", "(missing)"); }
  std::string www, source;
};

TEST_F(PublishFolder, ACatalogueMadeByAddAndRemoveChecksClean) {
  www += "served\\";  // a new publisher's: add makes it
  Outcome added = Command({"add", www, "Editor", source, "--name", "Editor", "--version", "1.0", "--exe",
                           "editor.exe", "--link", "Text Editor", "--to", "$(AppPath)Editor"});
  ASSERT_EQ(added.code, 0) << added.err;
  EXPECT_EQ(added.out, "Editor: added, 3 files and folders in /files/editor.zip\n");
  const std::string viewer = FreshTestFolder();
  PlantFile(viewer + "viewer.exe", "MZ viewer");
  ASSERT_EQ(Command({"add", www, "Viewer", viewer, "--name", "Viewer", "--version", "2.0", "--host",
                     "https://downloads.brightwater.example"}).code,
            0);
  EXPECT_NE(Catalogue().find("\r\nHost=https://downloads.brightwater.example\r\n"), std::string::npos) << Catalogue();
  // Each archive comes pinned, so a catalogue made by add alone checks clean under a key too.
  EXPECT_NE(Catalogue().find("[SHA256]\r\n/files/editor.zip=" + FileSha256Text(www + "files\\editor.zip") + "\r\n"),
            std::string::npos)
      << Catalogue();
  Outcome check = Command({"check", www});
  EXPECT_EQ(check.code, 0) << check.out << check.err;
  EXPECT_NE(Catalogue().find("[Editor]\r\nName=Editor\r\nVersion=1.0\r\nProgram=/files/editor.zip\r\n"
                             "EXEFile=editor.exe\r\nLinkName=Text Editor\r\nInstallTo=$(AppPath)Editor\r\n"),
            std::string::npos)
      << Catalogue();

  // A new release of the archive gets its pin renewed, so the folder still checks.
  PlantFile(source + "editor.exe", "MZ editor 1.1");
  Outcome updated = Command({"add", www, "Editor", source, "--name", "Editor", "--version", "1.1"});
  EXPECT_EQ(updated.out, "Editor: updated, 3 files and folders in /files/editor.zip\n");
  check = Command({"check", www});
  EXPECT_EQ(check.code, 0) << check.out << check.err;

  Outcome removed = Command({"remove", www, "Editor"});
  EXPECT_EQ(removed.code, 0) << removed.err;
  EXPECT_EQ(removed.out, "Editor: removed, /files/editor.zip deleted\n");
  EXPECT_FALSE(FileExists(www + "files\\editor.zip"));
  EXPECT_EQ(Catalogue().find("editor.zip"), std::string::npos) << Catalogue();
  EXPECT_NE(Catalogue().find("Count=1\r\nHost=https://downloads.brightwater.example\r\nProgram0=Viewer\r\n"),
            std::string::npos)
      << Catalogue();
  check = Command({"check", www});
  EXPECT_EQ(check.code, 0) << check.out << check.err;
  EXPECT_EQ(Command({"remove", www, "Editor"}).code, 1);
}

TEST_F(PublishFolder, AnArchiveAnotherProgramNamesStays) {
  ASSERT_EQ(Command({"add", www, "Editor", source, "--name", "Editor", "--version", "1.0"}).code, 0);
  ProgramFields copy = Fields("Copy", "1");
  copy.program = "/files/editor.zip";
  PlantFile(www + "programlist.ini", CatalogueWithProgram(Catalogue(), copy));
  Outcome removed = Command({"remove", www, "Editor"});
  EXPECT_EQ(removed.out, "Editor: removed, /files/editor.zip kept: the catalogue names it elsewhere\n");
  EXPECT_TRUE(FileExists(www + "files\\editor.zip"));
}

// A folder add refuses, and what it says; nothing is written then.
struct Refusal {
  const char* name;
  const char* section;
  std::function<void(const std::filesystem::path& source)> plant;  // made on the host, as a publisher would
  std::vector<std::string> options;  // after the section and the folder
  int code;
  const char* message;
};

void HostFile(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr) << path;
  std::fclose(file);
}

TEST_F(PublishFolder, AddRefusesWhatTheArchiveCannotHold) {
  const std::vector<std::string> plain = {"--name", "E", "--version", "1"};
  const Refusal cases[] = {
      {"a symbolic link", "Editor", [](const std::filesystem::path& s) { std::filesystem::create_symlink("/etc", s / "etc"); },
       plain, 1, "is a symbolic link"},
      {"a name ending in a dot", "Editor", [](const std::filesystem::path& s) { HostFile(s / "help" / "notes."); },
       plain, 1, "ends in a dot or a space"},
      {"a name beyond ASCII", "Editor", [](const std::filesystem::path& s) { HostFile(s / "caf\xc3\xa9.txt"); },
       plain, 1, "beyond ASCII"},
      {"a name Windows refuses", "Editor", [](const std::filesystem::path& s) { HostFile(s / "a?b"); }, plain, 1,
       "which Windows refuses"},
      {"names that differ in case", "Editor", [](const std::filesystem::path& s) { HostFile(s / "HELP" / "x.txt"); },
       plain, 1, "differs from another name only in case"},
      {"a name too long", "Editor",
       [](const std::filesystem::path& s) { HostFile(s / std::string(230, 'n') / std::string(20, 'm')); }, plain, 1,
       "longer than 240 characters"},
      {"a file of 4 GiB", "Editor",
       [](const std::filesystem::path& s) { HostFile(s / "huge.bin"); std::filesystem::resize_file(s / "huge.bin", 1ull << 32); },
       plain, 1, "4 GiB or larger"},
      {"a section that names a path", "..\\Editor", nullptr, plain, 1, "letters, digits"},
      {"the section Main", "main", nullptr, plain, 1, "neither Main nor SHA256"},
      {"no version", "Editor", nullptr, {"--name", "E"}, 2, "usage:"},
      {"an unknown option", "Editor", nullptr, {"--name", "E", "--version", "1", "--icon", "x"}, 2, "usage:"},
      {"a value with a line break", "Editor", nullptr, {"--name", "E\r\n[Main]", "--version", "1"}, 1, "line break"},
      {"a host that is no address", "Editor", nullptr, {"--name", "E", "--version", "1", "--host", "ftp://x"}, 1,
       "--host: \"ftp://x\" does not begin with http://"},
  };
  for (const Refusal& c : cases) {
    const std::string folder = FreshTestFolder() + "program\\";
    PlantFile(folder + "help\\index.txt", "index");
    if (c.plant) c.plant(std::filesystem::path(HostPathOf(folder)));
    std::vector<std::string> args = {"add", www, c.section, folder};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Outcome outcome = Command(args);
    EXPECT_EQ(outcome.code, c.code) << c.name;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.name << ": " << outcome.err;
    EXPECT_FALSE(FileExists(www + "files\\editor.zip")) << c.name;
    EXPECT_FALSE(FileExists(www + "programlist.ini")) << c.name;
  }
}

}  // namespace
