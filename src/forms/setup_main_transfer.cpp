// setup_main_transfer.cpp: SetupMain's part of the transfer engine: its state, socket, timer and cache folder.
#include "forms/setup_main.h"
#include "transfer/cache_path.h"
#include "transfer/command_channel.h"
#include "transfer/download_file.h"
#include "transfer/reply_reception.h"

namespace {

// The window whose InstallPath the download cache follows.
const SetupMain* cacheWindow = nullptr;

// Reads the caption at each call, so a folder chosen later through Browse is followed without
// further notice. Without a window the result is empty.
std::string WindowInstallFolder() {
  return cacheWindow != nullptr ? cacheWindow->InstallPath->caption : std::string();
}

}  // namespace

void SetupMain::BindTransfer() {
  Transfer.SetTimeOut = SetTimeOut;
  Transfer.FileBar = &FileBar;
  Transfer.FileFigures = FileFigures;
  Transfer.SetupCanceled = &SetupCanceled;
  Transfer.OfflineInstall = OfflineInstall;
  Transfer.DownloadOnly = DownloadOnly;
  Transfer.UseProxy = UseProxy;
  Transfer.ProxyHost = ProxyHost;
  Transfer.ProxyPort = ProxyPort;
  Transfer.ShowCanceledPage = [this] { ShowCanceledPage(); };

  SocketEvents events;
  events.Connect = [this] { SockConnect(Transfer); };
  events.DataArrival = [this] { SockDataArrival(Transfer); };
  events.Close = [this] { SockClose(Transfer); };
  Transfer.Sock = SocketCreate(events);
  SetTimeOut->Timer = [this] { SetTimeOutTick(Transfer); };

  cacheWindow = this;
  SetInstallFolderSource(WindowInstallFolder);
}

SetupMain::~SetupMain() {
  UnbindTaskbar();
  SocketDestroy(Transfer.Sock);
  CloseReplyFiles(Transfer);
  if (cacheWindow == this) {
    cacheWindow = nullptr;
    SetInstallFolderSource(nullptr);
  }
}

// The leading :: is needed: without it the name would resolve to this class's own overloads.
std::string SetupMain::DownloadFile(const std::string& url) { return ::DownloadFile(Transfer, url); }

std::string SetupMain::DownloadFile(const std::string& url, const FilePin& pin) {
  return ::DownloadFile(Transfer, url, pin);
}
