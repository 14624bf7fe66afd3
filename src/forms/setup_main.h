// setup_main.h: the wizard window SetupMain: its four pages, buttons and navigation.
//
// The constructor lays the window out as designed (every page hidden); Load
// prepares it for the user (centring, page 0, branded captions, progress bars,
// proxy settings taken over from the system). The buttons move between the
// pages; every attempt to close runs the close check, which turns it into a
// confirmed "canceled" page until Cancel reads "&Close". The window owns its
// controls; the pointers below stay valid for its whole life.
//
// The window also owns the transfer engine's state and its socket: DownloadFile
// fetches one file through them (transfer/download_file.h), and the window's
// InstallPath is where the download cache lies while the window exists.
//
// The wizard's steps are objects of wizard/: the catalogue step and the
// install run decide, and the window shows what they say through the views it
// implements (wizard/catalogue_view.h, wizard/install_view.h). The window owns
// the install run while it runs and keeps it afterwards.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "transfer/transfer_state.h"
#include "ui/form.h"
#include "ui/progress_bar.h"
#include "ui/taskbar_button.h"
#include "wizard/catalogue_view.h"
#include "wizard/install_run.h"
#include "wizard/install_view.h"

// The wizard window's caption for the branding's product family; a second
// setup finds the first one's window by it.
std::string SetupMainCaption(const std::string& family);

class SetupMain : public Form, private CatalogueView, private InstallView {
 public:
  SetupMain();
  ~SetupMain() override;

  // The left strip: the logo, and the description panel of the program list.
  Control* Picture1;
  Control* LogoImage;
  Control* DescBack;
  Control* FileDesc;

  // The four pages share one place; Page(i) gives SetupStep(i).
  Control* SetupStep[4];
  // The page of that index; null outside 0..3.
  Control* Page(int index) const;

  // Page 0, welcome.
  Control* Label1;
  Control* Label6;
  Control* DownloadOnly;
  Control* OfflineInstall;
  Control* UseProxy;
  Control* Label9;
  Control* ProxyHost;
  Control* Label10;
  Control* ProxyPort;
  Control* WebLinkTitle;
  Control* WebLink;
  Control* MailLinkTitle;
  Control* MailLink;

  // Page 1, selection.
  Control* Label8;
  Control* Label7;
  Control* ProgramList;
  Control* Frame1;
  Control* InstallPath;  // the install folder, ending with a backslash
  Control* cmdBrowse;

  // Page 2, download.
  Control* Label2;
  Control* Label5;
  Control* AddIcons;
  Control* NoVersionCheck;
  Control* Label3;
  Control* ProgressFile;
  Control* FileFigures;  // under the file bar: "3.2 MB of 45.0 MB, 12.4 MB/s, 4 s left"
  Control* Label4;
  Control* ProgressTotal;

  // Page 3, final; the list and the link only after a run that did not install everything.
  Control* FinalTitle;
  Control* FinalMessage;
  Control* NotInstalledList;  // what did not install and why (wizard/not_installed_lines.h)
  Control* OpenLog;           // opens the run's log; only while a log is open

  // Below the pages.
  Control* HMButton;
  Control* cmdBack;
  Control* cmdNext;
  Control* cmdCancel;

  // Hidden helpers: the pictures of the progress bars and the brand button, and the timers.
  Control* ProgressBack;
  Control* ProgressFill;
  Control* HMButtonUp;
  Control* HMButtonDown;
  Control* DelayEnd;    // shows the final page 1500 ms after the install run
  Control* SetTimeOut;  // the 1000 ms tick of network waits

  int16_t CurrentPage = 0;    // index of the page shown while the wizard is in use
  std::string CataloguePath;  // the fetched catalogue file; "" until fetched
  bool SetupCanceled = false;  // set by a confirmed cancel; never cleared
  ProgressBar FileBar;         // drawn in ProgressFile
  ProgressBar TotalBar;        // drawn in ProgressTotal
  // The run's share on the taskbar button, paused while a box waits (setup_main_taskbar.cpp).
  TaskbarProgress Taskbar;
  // The engine's state with the socket Sock; its window parts point into this window.
  TransferState Transfer;

  // Makes the file the caller named in Transfer.TargetFile available locally
  // and gives its path ("" once setup was canceled); see DownloadFile of the
  // transfer engine.
  std::string DownloadFile(const std::string& url);
  // The same for a file the catalogue pins by hash.
  std::string DownloadFile(const std::string& url, const FilePin& pin);

  // The install run Finish started, while it runs and after it ended; null before.
  const InstallRun* LastInstallRun() const { return run_.get(); }

 protected:
  void Load() override;
  bool QueryUnload() override;
  void Unload() override;

 private:
  void LayOutStrip();
  void LayOutPages();
  void LayOutWelcome(Control* page);
  void LayOutSelection(Control* page);
  void LayOutDownload(Control* page);
  void LayOutFinal(Control* page);
  void LayOutButtons();
  void BindEvents();  // setup_main_navigation.cpp
  void BindTransfer();
  void BindChrome();  // the brand button, the links, the small icon (setup_main_chrome.cpp)
  void BindLogLink();  // setup_main_final.cpp
  void BindTaskbar();    // the boxes pause the button (setup_main_taskbar.cpp)
  void UnbindTaskbar();
  // The whole run's share on the button; red once a file or program failed.
  void ShowRunOnTaskbar(int32_t percent);

  void SetUpProgressBars();
  void TakeOverProxySettings();

  void cmdNextClick();
  void cmdBackClick();
  void cmdCancelClick();
  void cmdBrowseClick();  // setup_main_browse.cpp
  void RunInstall();      // the install run that Finish starts (setup_main_install.cpp)
  void DelayEndTimer();
  void OfflineInstallClick();
  void DownloadOnlyClick();
  void UseProxyClick();

  void AdvancePage();
  void ShowCanceledPage();
  // Under the final page's message, after a run that did not install everything (setup_main_final.cpp).
  void ShowNotInstalled();
  void SwapPages(int shown, int hidden);
  void ShowCloseButtonOnly();

  // The list's description panel (setup_main_description.cpp): shown for the
  // focus item when it has a description, hidden otherwise.
  void BindProgramListEvents();
  void ShowProgramDescription();
  void HideProgramDescription();

  // CatalogueView (setup_main_catalogue_view.cpp).
  void ShowCatalogueFetching() override;
  void ShowCacheFolder(const std::string& folder) override;
  void ShowCatalogueFetched() override;
  void ShowCatalogueRefused() override;
  bool ProgramsListed() const override;
  void ShowPrograms(const std::vector<std::string>& texts) override;

  // InstallView (setup_main_install.cpp).
  void ShowInstallStarting() override;
  void ShowInstallFolder(const std::string& folder) override;
  void ShowActivity(const std::string& text) override;
  void ShowProgressBars() override;
  void ShowTotalProgress(int32_t percent) override;
  void ShowInstallEnded(bool succeeded) override;

  std::unique_ptr<InstallRun> run_;
};
