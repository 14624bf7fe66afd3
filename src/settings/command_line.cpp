// command_line.cpp: splitting and reading the administrator's command line.
#include "settings/command_line.h"

#include <cstddef>

#include "platform/ui_text.h"
#include "text/text_helpers.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The program's name ends at the first blank outside quotes; quotes there
// only group, and backslashes are path separators.
size_t SkipProgramName(const std::string& line) {
  // The quotes stay in play up to the closing one: in "C:\a b\x.exe" /quiet, quotes included, the
  // blank inside the path is passed over and the one before /quiet ends the name.
  size_t at = 0;
  bool quoted = false;
  for (; at < line.size(); ++at) {
    if (line[at] == '"') {
      quoted = !quoted;
    } else if (IsBlank(line[at]) && !quoted) {
      break;
    }
  }
  // The result is the index of that blank, or the line's length when nothing follows;
  // CommandLineWords skips the blank itself.
  return at;
}

enum OptionKind { kFlag, kValue };

// Names are stored in lower case, because ParseCommandLine lowers the typed name and FindOption
// then compares exactly.
struct Option {
  const char* name;
  OptionKind kind;
};

const Option kOptions[] = {
    {"quiet", kFlag},   {"passive", kFlag},  {"programs", kValue}, {"dir", kValue},
    {"offline", kFlag}, {"downloadonly", kFlag}, {"proxy", kValue}, {"noproxy", kFlag},
    {"noicons", kFlag}, {"forceruntime", kFlag}, {"log", kValue},   {"?", kFlag},
    {"help", kFlag},    {"uninstall", kValue}, {"removeafterexit", kValue}, {"wait", kValue},
    {"update", kFlag},  {"lang", kValue},
};

// The options that choose what an install does: a removal takes none of them.
const char* const kInstallOptions[] = {"programs", "dir", "offline", "downloadonly", "proxy",
                                       "noproxy", "noicons", "forceruntime", "update"};

// Gives a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown name.
const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// The result is false in every case, so a check can set the reason and leave in one return
// statement.
bool Fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

bool ReadPrograms(const std::string& value, CommandLineChoices* choices, std::string* error) {
  if (LowerCase(value) == "all") {
    choices->allPrograms = true;
    return true;
  }
  size_t start = 0;
  for (;;) {
    size_t comma = value.find(',', start);
    std::string name = TrimSpaces(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (name.empty()) return Fail(error, UiText(IDS_OPTION_EMPTY_PROGRAM));
    choices->programs.push_back(name);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool ReadProxy(const std::string& value, CommandLineChoices* choices, std::string* error) {
  size_t colon = value.rfind(':');
  std::string host = colon == std::string::npos ? std::string() : value.substr(0, colon);
  std::string port = colon == std::string::npos ? std::string() : value.substr(colon + 1);
  bool portGood = !port.empty() && port.size() <= 5;
  long number = 0;
  for (char c : port) {
    portGood = portGood && c >= '0' && c <= '9';
    number = number * 10 + (c - '0');
  }
  if (host.empty() || !portGood || number < 1 || number > 65535) {
    return Fail(error, UiText(IDS_OPTION_PROXY));
  }
  choices->proxyHost = host;
  choices->proxyPort = port;
  return true;
}

// "PID|FILE": a process id of up to ten digits that fits 32 bits, then a file.
bool ReadAfterExit(const std::string& value, CommandLineChoices* choices, std::string* error) {
  size_t bar = value.find('|');
  std::string digits = bar == std::string::npos ? std::string() : value.substr(0, bar);
  bool good = !digits.empty() && digits.size() <= 10 && bar + 1 < value.size();
  uint64_t id = 0;
  for (char c : digits) {
    good = good && c >= '0' && c <= '9';
    id = id * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!good || id == 0 || id > 0xFFFFFFFFull) {
    return Fail(error, UiText(IDS_OPTION_REMOVE_AFTER_EXIT));
  }
  choices->afterExitProcess = static_cast<uint32_t>(id);
  choices->afterExitFile = value.substr(bar + 1);
  return true;
}

// Whole seconds, at most six digits: a wait of over eleven days is a typing error.
bool ReadWait(const std::string& value, CommandLineChoices* choices, std::string* error) {
  int32_t seconds = 0;
  bool good = value.size() <= 6;
  for (char c : value) {
    good = good && c >= '0' && c <= '9';
    if (good) seconds = seconds * 10 + (c - '0');
  }
  if (!good) return Fail(error, UiText(IDS_OPTION_WAIT));
  choices->waitSeconds = seconds;
  return true;
}

bool Seen(const std::vector<std::string>& seen, const std::string& name) {
  for (const std::string& option : seen) {
    if (option == name) return true;
  }
  return false;
}

}  // namespace

// Each pass of the outer loop skips blanks and builds one word. A quote that is never closed takes
// the rest of the line into its word.
std::vector<std::string> CommandLineWords(const std::string& commandLine) {
  std::vector<std::string> words;
  size_t at = SkipProgramName(commandLine);
  for (;;) {
    while (at < commandLine.size() && IsBlank(commandLine[at])) ++at;
    if (at >= commandLine.size()) return words;
    std::string word;
    bool quoted = false;
    while (at < commandLine.size() && (quoted || !IsBlank(commandLine[at]))) {
      // Backslashes are counted before any is written, because their meaning depends on whether a
      // quote follows the run.
      size_t backslashes = 0;
      while (at < commandLine.size() && commandLine[at] == '\\') {
        ++backslashes;
        ++at;
      }
      if (at < commandLine.size() && commandLine[at] == '"') {
        // With a quote behind them, two backslashes give one and the quote opens or closes a
        // group; three give one and a literal quote.
        word.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          word += '"';
        } else if (quoted && at + 1 < commandLine.size() && commandLine[at + 1] == '"') {
          word += '"';  // "" inside quotes is a quote, as the C runtime reads it
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
      } else {
        // No quote follows, so the backslashes are ordinary characters and a path such as C:\dir
        // comes through unchanged.
        word.append(backslashes, '\\');
        // The test is repeated because the run of backslashes may have moved to the line's end or
        // to an unquoted blank, which must end the word and not join it.
        if (at < commandLine.size() && (quoted || !IsBlank(commandLine[at]))) word += commandLine[at++];
      }
    }
    // The word is added even when empty: a lone pair of quotes counts as a word, which
    // ParseCommandLine then refuses.
    words.push_back(word);
  }
}

bool ParseCommandLine(const std::vector<std::string>& words, CommandLineChoices* choices, std::string* error) {
  std::vector<std::string> seen;
  for (const std::string& word : words) {
    if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) {
      return Fail(error, UiText(IDS_NOT_AN_OPTION, {word}));
    }
    size_t equals = word.find('=');
    std::string name = LowerCase(word.substr(1, equals == std::string::npos ? std::string::npos : equals - 1));
    const Option* option = FindOption(name);
    if (option == nullptr) return Fail(error, UiText(IDS_UNKNOWN_OPTION, {word}));
    std::string canonical = name == "?" ? "help" : name;
    if (Seen(seen, canonical)) return Fail(error, UiText(IDS_OPTION_TWICE, {name}));
    seen.push_back(canonical);
    if (option->kind == kFlag) {
      if (equals != std::string::npos) return Fail(error, UiText(IDS_OPTION_TAKES_NO_VALUE, {name}));
    } else if (equals == std::string::npos || equals + 1 == word.size()) {
      return Fail(error, UiText(IDS_OPTION_NEEDS_VALUE, {name}));
    }
    std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
    if (name == "quiet") choices->quiet = true;
    if (name == "passive") choices->passive = true;
    if (name == "?" || name == "help") choices->help = true;
    if (name == "programs" && !ReadPrograms(value, choices, error)) return false;
    if (name == "dir") choices->folder = value;
    if (name == "offline") choices->offline = true;
    if (name == "downloadonly") choices->downloadOnly = true;
    if (name == "proxy" && !ReadProxy(value, choices, error)) return false;
    if (name == "noproxy") choices->noProxy = true;
    if (name == "noicons") choices->noIcons = true;
    if (name == "forceruntime") choices->forceRuntime = true;
    if (name == "log") choices->logFile = value;
    if (name == "uninstall") choices->uninstall = value;
    if (name == "wait" && !ReadWait(value, choices, error)) return false;
    if (name == "update") choices->update = true;
    if (name == "lang") choices->language = value;
    if (name == "removeafterexit" && !ReadAfterExit(value, choices, error)) return false;
  }
  if (Seen(seen, "removeafterexit") && seen.size() > 1) {
    return Fail(error, UiText(IDS_OPTION_ALONE));
  }
  if (!choices->uninstall.empty()) {
    for (const char* option : kInstallOptions) {
      if (Seen(seen, option)) {
        return Fail(error, UiText(IDS_OPTION_NOT_WITH_UNINSTALL, {option}));
      }
    }
  }
  if (choices->quiet && choices->passive) return Fail(error, UiText(IDS_OPTIONS_EXCLUDE, {"quiet", "passive"}));
  if (choices->update && (choices->allPrograms || !choices->programs.empty())) {
    return Fail(error, UiText(IDS_OPTION_UPDATE_PROGRAMS));
  }
  // An update is run by a schedule as often as by a person: no window unless asked for.
  if (choices->update && !choices->passive) choices->quiet = true;
  if (choices->offline && choices->downloadOnly) {
    return Fail(error, UiText(IDS_OPTIONS_EXCLUDE, {"offline", "downloadonly"}));
  }
  if (!choices->proxyHost.empty() && choices->noProxy) {
    return Fail(error, UiText(IDS_OPTIONS_EXCLUDE, {"proxy", "noproxy"}));
  }
  if (choices->Unattended() && !choices->allPrograms && choices->programs.empty() && !choices->help &&
      choices->uninstall.empty() && !choices->update) {
    return Fail(error, UiText(IDS_OPTION_NEEDS_PROGRAMS, {choices->quiet ? "quiet" : "passive"}));
  }
  return true;
}

std::string CommandLineUsage() { return UiText(IDS_USAGE); }
