// install_run.h: the install run that Finish starts: the programs chosen, the plan drawn up, every file fetched and installed, each program recorded.
//
// The run owns its state: what it was started with, the plan, the steps
// counted, the programs' records, and what became of each file and each
// program. It reads the offline and download-only modes through the engine's
// window parts at each use, since a box of the engine can switch a mode
// while a file comes, and it tells the window what to show through InstallView.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/file_pins.h"
#include "installer/install_run_record.h"
#include "transfer/transfer_state.h"
#include "wizard/install_outcome.h"
#include "wizard/install_view.h"
#include "wizard/run_room.h"

struct DownloadPlan;

// What the user chose before Finish.
struct InstallChoices {
  std::string installFolder;      // the folder field as it stands
  std::vector<int32_t> programs;  // catalogue numbers of the selected programs, in list order
  bool addIcons = true;           // shortcuts, the Setup wizard's among them
  bool noVersionCheck = false;    // every runtime file fetched, current or not
};

// One file the run fetches, with what its fetch needs.
struct RunFetch {
  std::string url;
  std::string localName;
  FilePin pin;
  std::string section;  // a program's catalogue section; "" for a runtime file
};

class InstallRun {
 public:
  // transfer is the window's engine state, its window parts bound;
  // cataloguePath the catalogue the wizard has ("" when none).
  InstallRun(InstallView& view, TransferState& transfer, const InstallChoices& choices,
             const std::string& cataloguePath);

  // The whole run. SetupSettings.InstallSucceeded is cleared by whatever
  // fails. A cancel ends it where it stands, without the view's end; every
  // planned file and selected program not met by then counts as canceled.
  void Run();

  // The catalogue after the run: its copy in the install folder, the one
  // fetched, or "" when the publisher keys refused it.
  const std::string& CataloguePath() const { return cataloguePath_; }
  const std::string& InstallFolder() const { return installFolder_; }
  int32_t DoneSteps() const { return doneSteps_; }
  int32_t TotalSteps() const { return totalSteps_; }
  // What became of each file (runtime files in plan order, then the programs'
  // archives) and of each selected program, in the order the run met them;
  // after a cancel, what it did not reach follows as canceled.
  const std::vector<InstallOutcome>& FileOutcomes() const { return files_; }
  const std::vector<InstallOutcome>& ProgramOutcomes() const { return programs_; }
  // The run ended for lack of room: a volume was short, before the first
  // download or as an archive came to be unpacked, and the box's answer was Cancel.
  bool LackedRoom() const { return lackedRoom_; }

 private:
  // install_run_prepare.cpp
  void Prepare();
  void MakeInstallFolderRunnable();
  // install_run_room.cpp: the files the room is counted for, in the run's
  // order (runtime files, then programs' archives); then whether the files
  // from this one on have room. False when the user gave up: those files and
  // their programs are noted as failed, and the run ends incomplete.
  void DrawUpRoomFiles(const DownloadPlan& plan);
  bool HasRoom(size_t from);
  // install_run_files.cpp; false when setup was canceled: the run ends there.
  bool InstallRuntimeFiles(const DownloadPlan& plan);
  bool InstallPrograms();
  RunFetch ProgramFetch(int32_t number) const;
  std::string FetchForInstall(const RunFetch& fetch);
  void ForgetDamagedArchive(const std::string& url, const std::string& archive);
  // install_run_program.cpp: one program's archive installed as one transaction.
  void InstallProgram(const std::string& section, const std::string& url, const std::string& archive,
                      const InstallOutcome& fetched, const std::function<void()>& meanwhile);
  // install_run_prefetch.cpp: the next file fetched while an archive unpacks.
  void Prefetch(const RunFetch& next);
  bool TakePrefetched(const RunFetch& fetch, std::string* received);
  std::function<void()> PrefetchOf(const RunFetch* next);
  // install_run.cpp
  void CountStep();
  void End();
  bool Canceled() const;
  // An outcome noted with what it is and the name a user knows it by.
  void NoteFile(const std::string& url, bool runtimeFile, InstallOutcome outcome);
  void NoteProgram(const std::string& section, InstallOutcome outcome);
  void NoteCanceled(const DownloadPlan& plan);
  void LogFailures() const;

  InstallView& view_;
  TransferState& transfer_;
  const InstallChoices choices_;
  std::string cataloguePath_;
  std::string installFolder_;  // set as the run starts, ending with a backslash
  std::string setupCopy_;      // the install folder's copy of the setup
  InstallRunRecord record_;
  int32_t doneSteps_ = 0;
  int32_t totalSteps_ = 0;
  std::vector<InstallOutcome> files_;
  std::vector<InstallOutcome> programs_;
  bool lackedRoom_ = false;
  std::vector<RoomFile> roomFiles_;
  std::vector<RunFetch> roomFetches_;
  // Why the file FetchForInstall last gave back failed; why is "" when it was delivered.
  InstallOutcome lastFetch_;
  // A file fetched ahead of its turn, whole and delivered, with its held log lines.
  struct Prefetched {
    bool ready = false;
    std::string url;
    std::string localName;
    std::string received;
    std::vector<std::string> log;
  };
  Prefetched prefetched_;
};
