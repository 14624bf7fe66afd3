// command_line_run.cpp: reading the command line, refusing a wrong one, and starting the run it asks for.
#include "app/command_line_run.h"

#include "app/language_choice.h"
#include "app/one_setup.h"
#include "app/removal_after_exit.h"
#include "app/start_up.h"
#include "app/unattended_run.h"
#include "app/uninstall_run.h"
#include "files/date_time.h"
#include "files/kept_run_logs.h"
#include "files/run_log.h"
#include "forms/resource_ids.h"
#include "forms/setup_main.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/own_module.h"
#include "platform/system_folders.h"
#include "platform/ui_text.h"
#include "settings/command_line.h"
#include "settings/setup_settings.h"
#include "text/text_helpers.h"
#include "app/unattended_answers.h"
#include "ui/form_host.h"

namespace {

// /quiet anywhere on the line keeps every box away, even when the line is
// wrong; so does /update, which is quiet unless /passive is given.
bool AsksForQuiet(const std::vector<std::string>& words) {
  bool update = false, passive = false;
  for (const std::string& word : words) {
    std::string lower = LowerCase(word);
    if (lower == "/quiet" || lower == "-quiet") return true;
    update = update || lower == "/update" || lower == "-update";
    passive = passive || lower == "/passive" || lower == "-passive";
  }
  return update && !passive;
}

// The log a line names, also when the line is wrong elsewhere: the log is where
// a quiet run says why it was refused.
std::string NamedLog(const std::vector<std::string>& words) {
  std::string named;
  for (const std::string& word : words) {
    std::string lower = LowerCase(word);
    if (lower.compare(0, 5, "/log=") == 0 || lower.compare(0, 5, "-log=") == 0) named = word.substr(5);
  }
  return named;
}

void LogUsage() {
  std::string usage = CommandLineUsage();
  for (size_t start = 0; start < usage.size();) {
    size_t end = usage.find("\r\n", start);
    if (end == std::string::npos) end = usage.size();
    LogEvent(usage.substr(start, end - start));
    start = end + 2;
  }
}

int End(int code) {
  LogEvent("Exit code " + std::to_string(code));
  CloseRunLog();
  return code;
}

int Refuse(const std::string& reason, bool quiet) {
  LogEvent("Wrong command line: " + reason);
  LogUsage();
  if (!quiet) ShowMessageBox(reason + "\r\n\r\n" + CommandLineUsage(), kBoxOk | kBoxIconCritical);
  return End(kExitWrongCommandLine);
}

}  // namespace

int RunFromCommandLine(const std::vector<std::string>& words) {
  CommandLineChoices choices;
  std::string reason;
  const LanguageChoice language = SelectLanguageOf(words);
  bool quiet = AsksForQuiet(words);
  bool good = ParseCommandLine(words, &choices, &reason);
  // The temporary copy a removal started: no window, no box, no log.
  if (good && choices.afterExitProcess != 0) {
    return RunRemovalAfterExit(choices.afterExitProcess, choices.afterExitFile);
  }
  const std::string logFile = good ? choices.logFile : NamedLog(words);
  if (logFile.empty() && !(good && choices.help)) {
    // Every run that may change something keeps a log of its own, found by
    // the branding's name and the start; the usage changes nothing.
    // The log's name stays English: the newest ten are kept by it whatever the language.
    OpenKeptRunLog(PlatformTempDirectory(), EnglishUiText(IDS_SETUP_CAPTION, {LoadResourceString(IDS_PRODUCT_FAMILY)}),
                   LocalNow());
  }
  if (!logFile.empty() && !OpenRunLog(logFile)) {
    // Nothing to write the reason to: the box (or, quiet, the exit code) says it.
    std::string text = UiText(IDS_LOG_NOT_OPENED, {logFile});
    if (!quiet) ShowMessageBox(text + "\r\n\r\n" + CommandLineUsage(), kBoxOk | kBoxIconCritical);
    return kExitWrongCommandLine;
  }
  if (RunLogOpen()) SetMessageBoxWatcher(LogMessageBox);
  LogEvent("Command line: " + OwnCommandLine());
  LogEvent(language.why);
  if (!good) return Refuse(reason, quiet);
  if (choices.help) {
    LogUsage();
    if (!quiet) ShowMessageBox(CommandLineUsage(), kBoxOk | kBoxIconInformation);
    return End(kExitInstalled);
  }
  // Every run that changes anything works alone; the usage and the removal's
  // temporary copy change nothing of the branding's.
  FillSetupSettings();
  if (!HoldOneSetup(choices)) return End(kExitAnotherSetup);
  if (!choices.uninstall.empty()) {
    if (choices.Unattended()) {
      SetMessageBoxAnswerer(UnattendedAnswer);
      SetUnattendedPause(PauseHandlingEvents);
    }
    int code = RunUninstall(choices, &reason);
    if (code == kExitWrongCommandLine) {
      SetMessageBoxAnswerer(nullptr);
      return Refuse(reason, quiet);
    }
    return End(code);
  }
  if (!choices.Unattended()) {
    // The wizard as ever, with the options it has boxes for already set.
    SetupMain& window = StartSetup();
    ApplyWindowChoices(window, choices);
    HostRunProgram();
    return End(kExitInstalled);
  }

  SetMessageBoxAnswerer(UnattendedAnswer);
  SetUnattendedPause(PauseHandlingEvents);
  SetupMain& window = StartSetup(choices.quiet);
  LogEvent("Base URL: " + SetupSettings.BaseUrl);
  int code = RunUnattended(window, choices, &reason);
  if (code == kExitWrongCommandLine) {
    SetMessageBoxAnswerer(nullptr);
    return Refuse(reason, quiet);
  }
  LogEvent(code == kExitInstalled      ? "Installation complete."
           : code == kExitRestartNeeded ? "Installation complete; a restart of Windows completes it."
                                        : "Installation incomplete or canceled.");
  return End(code);
}
