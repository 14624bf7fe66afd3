// path_macros.cpp: expanding the catalogue's "$(name)" folder macros and placing relative texts.
#include "installer/path_macros.h"

#include "settings/setup_settings.h"
#include "files/file_helpers.h"
#include "registry/registry_ops.h"
#include "text/text_helpers.h"

namespace {

// Resolves folder texts to full paths from registry values, with Windows folders, the first fixed
// drive or the setup's settings as fallbacks. ExpandPathMacros lower-cases a leading macro and
// asks MacroValue for its folder; a text that is neither a known macro nor drive-based or rooted
// goes under ApplicationFolder. Nothing is cached, so each call reads the registry again.
const char kCurrentVersionKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
// Starts with a backslash because FontsFolder puts a different registry root in front for each
// read.
const char kShellFoldersFonts[] =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Fonts";

std::string ReadText(const std::string& path, const std::string& defaultText) {
  return GetRegValue(path, RegValue(defaultText)).AsText();
}

std::string ProgramFilesFolder() {
  return ReadText(std::string(kCurrentVersionKey) + "ProgramFilesDir", FirstFixedDrive());
}

std::string CommonFilesSystemFolder() {
  std::string common = ReadText(std::string(kCurrentVersionKey) + "CommonFilesDir", "");
  // An empty result means no usable setting, so the system folder itself is used, without a
  // "System" subfolder.
  if (common.empty()) return SystemFolder();
  return WithTrailingBackslash(common) + "System\\";
}

// Each read's result is the next one's default, so the default user's
// setting wins over the current user's, which wins over the machine's.
std::string FontsFolder() {
  std::string fonts = ReadText(std::string("HKEY_LOCAL_MACHINE") + kShellFoldersFonts,
                               WindowsFolder() + "Fonts");
  fonts = ReadText(std::string("HKEY_CURRENT_USER") + kShellFoldersFonts, fonts);
  return ReadText(std::string("HKEY_USERS\\.Default") + kShellFoldersFonts, fonts);
}

std::string SystemOrWindowsFolder() {
  return SetupSettings.SystemFolderWritable ? SystemFolder() : WindowsFolder();
}

// The value of a lower-cased macro name; false when the name is not a macro.
bool MacroValue(const std::string& name, std::string* value) {
  // The name arrives with its "$(" and ")" and in lower case, so a new macro must be spelt that
  // way here to match.
  if (name == "$(apppath)") {
    *value = ApplicationFolder();
  } else if (name == "$(winpath)") {
    *value = WindowsFolder();
  } else if (name == "$(winsyspath)" || name == "$(winsyspathsysfile)") {
    *value = SystemOrWindowsFolder();
  } else if (name == "$(programfiles)") {
    *value = ProgramFilesFolder();
  } else if (name == "$(commonfiles)") {
    *value = ReadText(std::string(kCurrentVersionKey) + "CommonFilesDir", WindowsFolder());
  } else if (name == "$(commonfilessys)") {
    *value = CommonFilesSystemFolder();
  } else if (name == "$(fonts)") {
    *value = FontsFolder();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string ApplicationFolder() {
  std::string programFiles = WithTrailingBackslash(ProgramFilesFolder());
  // The root and value name are joined as they stand, so MachineRegistryRoot has to bring its own
  // closing backslash.
  std::string remembered = ReadText(SetupSettings.MachineRegistryRoot + "InstallPath",
                                    programFiles + SetupSettings.DefaultFolderName);
  return WithTrailingBackslash(remembered);
}

std::string ExpandPathMacros(const std::string& text) {
  if (StartsWith(text, "$(")) {
    size_t close = text.find(')');
    std::string value;
    if (close != std::string::npos && MacroValue(LowerCase(text.substr(0, close + 1)), &value)) {
      size_t rest = close + 1;
      // The folder already gets a closing backslash, so one in the text is skipped: with
      // C:\Windows as the Windows folder, "$(WinPath)\Fonts" and "$(WinPath)Fonts" both become
      // C:\Windows\Fonts.
      if (rest < text.size() && text[rest] == '\\') ++rest;
      return WithTrailingBackslash(value) + text.substr(rest);
    }
  }
  // A leading backslash also covers network paths. An empty text matches neither test and yields
  // the application folder itself.
  bool driveOrRooted = (text.size() >= 2 && text[1] == ':') || (!text.empty() && text[0] == '\\');
  return driveOrRooted ? text : ApplicationFolder() + text;
}
