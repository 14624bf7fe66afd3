// install_run_program.cpp: one program installed as a whole release or not at all: its archive staged, checked, then moved in with its record.
#include "wizard/install_run.h"

#include "catalogue/file_pins.h"
#include "catalogue/ini_value.h"
#include "files/read_bounds.h"
#include "installer/dropped_files.h"
#include "installer/path_macros.h"
#include "installer/program_archive.h"
#include "installer/program_transaction.h"
#include "installer/zip_damage.h"
#include "platform/message_box.h"
#include "registry/registry_key_tree.h"
#include "registry/registry_ops.h"
#include "settings/setup_settings.h"
#include "wizard/download_plan.h"
#include "wizard/extraction_figures.h"
#include "platform/ui_text.h"

void InstallRun::InstallProgram(const std::string& section, const std::string& url, const std::string& archive,
                                const InstallOutcome& fetched, const std::function<void()>& meanwhile) {
  const std::string& fetchFailure = fetched.why;
  const std::string& catalogue = cataloguePath_;
  // Whether this program's install went whole: the archive's install only ever clears the flag.
  const bool before = SetupSettings.InstallSucceeded;
  SetupSettings.InstallSucceeded = true;
  std::string name = GetIniValue(catalogue, section, "Name");
  view_.ShowActivity(UiText(IDS_INSTALLING_PROGRAM, {name}));
  ProgramInstallFacts facts;
  facts.installFolder = installFolder_;
  facts.section = section;
  facts.name = name;
  facts.version = GetIniValue(catalogue, section, "Version");
  facts.pin = FilePinText(catalogue, GetIniValue(catalogue, section, "Program"));
  facts.catalogueRelease = fetchFailure.empty();
  facts.folder = ExpandPathMacros(GetIniValue(catalogue, section, "InstallTo", ExpandPathMacros("$(AppPath)")));
  facts.linkName = GetIniValue(catalogue, section, "LinkName", name);
  const std::string exeFile = GetIniValue(catalogue, section, "EXEFile");
  facts.executableName = ProgramExecutableName(archive, exeFile);

  ProgramTransaction transaction(installFolder_, section);
  if (!transaction.Begin()) {
    SetupSettings.InstallSucceeded = false;
    NoteProgram(section, FailedOutcome("its journal could not be written in the install folder", kFailureOther));
    return;
  }
  facts.archive.transaction = &transaction;
  facts.archive.meanwhile = meanwhile;
  facts.archive.progress = ExtractionFigures(transfer_, name);
  const int64_t damagedBefore = DamagedEntryCount();
  InstallProgramArchive(archive, facts.folder, facts.linkName, exeFile, choices_.addIcons, &facts.archive);
  const bool damaged = DamagedEntryCount() != damagedBefore;
  if (damaged) ForgetDamagedArchive(url, archive);

  InstallOutcome failed = Outcome(kOutcomeDelivered);
  if (damaged) {
    failed = FailedOutcome("its archive is damaged", kFailureDamaged);
  } else if (!SetupSettings.InstallSucceeded || !transaction.Usable()) {
    failed = FailedOutcome("a file of its archive could not be written", kFailureOther);
  } else if (Canceled()) {
    failed = FailedOutcome("setup was canceled", kFailureCanceled);
  }
  if (failed.kind == kOutcomeFailed) {
    // Nothing of the new release was moved in: the installed one stays whole.
    transaction.RollBack();
    SetupSettings.InstallSucceeded = false;
    NoteProgram(section, failed);
    return;
  }

  facts.newRegKey = GetIniValue(catalogue, section, "NewRegKey");
  if (!facts.newRegKey.empty()) facts.regKeyExisted = RegKeyExists(facts.newRegKey);
  facts.runtimeEntries = ProgramRuntimeEntries(catalogue, section);
  facts.setupCopy = setupCopy_;
  PlanProgramShortcut(&facts.archive);

  // The previous release's files that this one lacks go with the commit, and leave the record.
  InstallRecord previous;
  std::vector<std::string> dropped;
  const std::string recordPath = InstallRecordPath(installFolder_, section);
  bool recordTooLarge = false;
  if (ReadInstallRecord(recordPath, &previous, &recordTooLarge)) {
    const std::string programFolder = facts.archive.folder.empty() ? facts.folder : facts.archive.folder;
    dropped = DroppedFiles(previous, facts.archive, programFolder, installFolder_);
  }
  // Damaged as a whole: the new record starts afresh, and what the old one named stays in place.
  if (recordTooLarge)
    ShowMessageBox(UiText(IDS_RECORD_TOO_LARGE_KEPT,
                          {UiText(IDS_RECORD_TOO_LARGE, {recordPath, section, LargerThanReadText(kMostRecordBytes)})}),
                   kBoxOk | kBoxIconExclamation);
  for (const std::string& path : dropped) transaction.Remove(path);
  const ComposedRecord composed = record_.ComposeRecord(facts, dropped);
  const UninstallEntryFacts entry = InstallRunRecord::EntryFacts(facts, composed.record);
  if (!transaction.StageText(composed.path, FormatInstallRecord(composed.record)) ||
      !transaction.Commit(entry.version, facts.archive.executable, entry.setupCopy)) {
    if (!transaction.Abandoned()) transaction.RollBack();
    SetupSettings.InstallSucceeded = false;
    NoteProgram(section,
                FailedOutcome("a file of its installed release is in use or could not be replaced", kFailureInUse));
    return;
  }

  MakeProgramShortcut(&facts.archive);
  if (!facts.newRegKey.empty()) CreateRegValue(facts.newRegKey);
  record_.FinishRecord(facts, composed);
  transaction.Finish();
  // A file that was not delivered cleared the flag before: an older whole copy was installed.
  SetupSettings.InstallSucceeded = before && !recordTooLarge;
  NoteProgram(section, fetchFailure.empty() ? Outcome(kOutcomeDelivered) : ArchiveFailure(fetched));
}
