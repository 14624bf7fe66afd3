// catalogue_list_bench.cpp: times reading what the program list needs from a 10,000-program catalogue.
//
// Writes a generated catalogue, then reads [Main] Count and, for every
// program, Program<i> and that section's Name and Version, as filling the
// list does: with our reader (first read, which parses the file, and again
// with the parsed copy kept, both with the file pinned for the list as the
// fill pins it; then with a file check per lookup, as reads outside a fill
// make) and, on Windows, with GetPrivateProfileStringA.
// Each run times every reader once, in turn, and prints one line per reader:
// "run", reader, platform, milliseconds, the run's number, separated by tabs;
// tools/bench turns them into a table of medians.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ini_value.h"
#include "catalogue/profile_cache.h"
#include "platform/file_system.h"
#include "text/leading_number.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const int kPrograms = 10000;

#ifdef _WIN32
const char kPlatform[] = "win32 (Wine)";
#else
const char kPlatform[] = "native";
#endif

std::string ProgramSectionName(int i) {
  // Publishers name sections after their programs; mix the letter case too.
  static const char* const words[] = {"Editor", "viewer", "PhotoTool", "Backup", "NOTES", "Player"};
  return words[i % 6] + std::to_string(i);
}

std::string GenerateCatalogue() {
  std::string text = "[Main]\r\nCount=" + std::to_string(kPrograms) + "\r\nHost=http://127.0.0.1:8080\r\n";
  for (int i = 0; i < kPrograms; ++i) text += "Program" + std::to_string(i) + "=" + ProgramSectionName(i) + "\r\n";
  text += "\r\n[Common]\r\nCount=2\r\nFile0=/runtime/common.zip|$(apppath)\r\n"
          "File1=/runtime/msvbvm60.zip|$(winsyspath)|yes||yes|Sun, 06 Nov 1994 08:49:37 GMT|1386496|6.0.97.82\r\n"
          "File1DllName=msvbvm60.dll\r\n";
  for (int i = 0; i < kPrograms; ++i) {
    std::string n = std::to_string(i);
    text += "\r\n[" + ProgramSectionName(i) + "]\r\n";
    text += "Name=Sample Program Number " + n + "\r\n";
    if (i % 7 != 0) text += "Version=" + std::to_string(1 + i % 9) + "." + std::to_string(i % 100) + "\r\n";
    text += "Description=Program " + n +
            " edits, views and converts the files of its kind.%0D%0AIt needs the common runtime, "
            "which is installed once for every program that uses it.%0D%0AFree for personal use.\r\n";
    text += "Program=/files/program" + n + ".zip\r\n";
    text += "InstallTo=$(AppPath)Program " + n + "\r\n";
    text += "EXEFile=bin\\program" + n + ".exe\r\n";
    text += "NewRegKey=HKEY_LOCAL_MACHINE\\Software\\Sample\\Program" + n + "\\Installed\r\n";
    text += "RuntimeCount=2\r\n";
    text += "File0=/runtime/rt" + n + ".zip|$(winsyspath)|yes||yes|Sun, 06 Nov 1994 08:49:37 GMT|512|6.0.81.69\r\n";
    text += "File0DllName=rt" + n + ".dll\r\n";
    text += "File1=Common\r\n";
  }
  return text;
}

bool WriteCatalogue(const std::string& path, const std::string& text) {
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  return file.IsOpen() && WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size()));
}

typedef std::function<std::string(const std::string& section, const std::string& key)> ValueReader;

// The list's item texts, read the way the catalogue step reads them.
std::vector<std::string> ReadProgramList(const ValueReader& read) {
  std::vector<std::string> items;
  int32_t count = LeadingWholeNumber(read("Main", "Count"));
  for (int32_t i = 0; i < count; ++i) {
    std::string section = read("Main", "Program" + std::to_string(i));
    std::string name = read(section, "Name");
    std::string version = read(section, "Version");
    items.push_back(version.empty() ? name : name + " v" + version);
  }
  return items;
}

// One reader as timed: what runs before each timing (not timed), the file it
// pins for the list as the fill does ("" for none), and the list it read last.
struct TimedReader {
  const char* name;
  std::function<void()> before;
  ValueReader read;
  std::string pinned;
  std::vector<std::string> items;
};

// Every run times each reader once, in turn, so that the readers share the
// machine's quiet and busy moments alike; one line per reader and run.
void TimeInTurn(int runs, std::vector<TimedReader>& readers) {
  for (int run = 1; run <= runs; ++run) {
    for (TimedReader& reader : readers) {
      reader.before();
      auto start = std::chrono::steady_clock::now();
      {
        std::unique_ptr<ProfilePin> pin(reader.pinned.empty() ? nullptr : new ProfilePin(reader.pinned));
        reader.items = ReadProgramList(reader.read);
      }
      std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      std::printf("run\t%s\t%s\t%.3f\t%d\n", reader.name, kPlatform, took.count(), run);
      std::fflush(stdout);
    }
  }
}

#ifdef _WIN32
// The same GetIniValue rules on the platform's profile reader.
std::string PlatformIniValue(const std::string& path, const std::string& section, const std::string& key) {
  char buffer[1024];
  DWORD got = GetPrivateProfileStringA(section.c_str(), key.c_str(), "/**/", buffer, sizeof buffer, path.c_str());
  std::string result(buffer, got);
  if (result == "/**/") return std::string();
  size_t first = result.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return result.substr(first, result.find_last_not_of(" \t") + 1 - first);
}

std::string BenchFolder() {
  char temp[MAX_PATH];
  DWORD length = GetTempPathA(sizeof temp, temp);
  std::string folder = length ? std::string(temp, length) : std::string("C:\\");
  if (folder.back() != '\\') folder += '\\';
  return folder + "darovad-bench\\";
}
#else
std::string BenchFolder() { return "C:\\darovad-bench\\"; }
#endif

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  if (runs < 1) runs = 1;
  std::string folder = BenchFolder();
  MakeOneFolder(folder);
  std::string path = folder + "programlist.ini";
  std::string text = GenerateCatalogue();
  if (!WriteCatalogue(path, text)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("catalogue\t%s\t%d programs\t%zu bytes\t%d lookups\n", path.c_str(), kPrograms, text.size(),
              1 + 3 * kPrograms);

  ValueReader ours = [&](const std::string& section, const std::string& key) {
    return GetIniValue(path, section, key);
  };
  // The reader's own share: the same lookups in the parsed copy, without
  // asking the platform for the file's stamp each time. The copy is taken
  // again before each timing, since the first read drops the last one.
  const ProfileText* parsed = nullptr;
  ValueReader inCopy = [&](const std::string& section, const std::string& key) {
    return IniValueIn(parsed, section, key, std::string());
  };
  std::vector<TimedReader> readers = {
      {"our reader, first read (parses the file)", [] { ForgetParsedProfiles(); }, ours, path, {}},
      {"our reader, parsed copy kept", [] {}, ours, path, {}},
      {"our reader, a file check per lookup", [] {}, ours, "", {}},
      {"our reader, lookups alone (no file check)", [&] { parsed = CurrentProfileOf(path); }, inCopy, "", {}},
  };
#ifdef _WIN32
  ValueReader platform = [&](const std::string& section, const std::string& key) {
    return PlatformIniValue(path, section, key);
  };
  readers.push_back({"GetPrivateProfileStringA", [] {}, platform, "", {}});
#endif
  TimeInTurn(runs, readers);
  bool agree = readers[0].items.size() == static_cast<size_t>(kPrograms);
  for (const TimedReader& reader : readers) agree = agree && reader.items == readers[0].items;

  std::printf("lists\t%s\n", agree ? "agree" : "DIFFER");
  DeleteOneFile(path);
  RemoveOneFolder(folder);
  return agree ? 0 : 1;
}
