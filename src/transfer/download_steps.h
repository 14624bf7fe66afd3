// download_steps.h: the steps of one DownloadFile call, shared by the files that hold them.
//
// A call moves from step to step; each step returns the next one, and kDone
// when the call's result is set. The connection, once open, is used by the
// request step until a step goes back to the connect step or ends the call.
#pragma once
#include <string>

#include "platform/socket_control.h"
#include "transfer/command_channel.h"
#include "transfer/transfer_state.h"

enum DownloadStep {
  kOfflineStep,      // take a local copy (download_offline.cpp)
  kConnectStep,      // host and path from the current URL, then connect (download_file.cpp)
  kRequestStep,      // send the request and read what came back (download_file.cpp)
  kRedirectStep,     // follow a 3xx reply (download_redirect.cpp)
  kFinishStep,       // close, and give the cache paths (download_file.cpp)
  kUnreachableStep,  // ask the user what to do (download_unreachable.cpp)
  kSkipStep,         // give up on the file as after Ignore (download_unreachable.cpp)
  kPinnedCopyStep,   // a cached copy that matches its pin needs no request (download_pinned.cpp)
  kMismatchStep,     // a body that does not match its pin: gone, and the user asked (download_pinned.cpp)
  kDone,
};

// At most this many redirects are followed for one file.
const int kMostRedirects = 20;

struct DownloadRun {
  DownloadRun(TransferState& state, const std::string& url, const std::string& folder)
      : t(state), currentUrl(url), programFolder(folder) {}

  TransferState& t;
  std::string currentUrl;     // the argument, then each redirect's target
  std::string programFolder;  // the running program's folder, ending with a backslash
  std::string target;         // what the open connection went to: server or proxy
  bool secure = false;        // the current URL is https: TLS on the connection
  bool tunnelled = false;     // secure, through a proxy: a CONNECT tunnel first
  int redirects = 0;          // redirects followed so far
  bool reused = false;        // the open connection carried a reply already
  CommandOutcome outcome = kCommandCompleted;  // how the last request's wait ended
  std::string result;
};

DownloadStep OfflineStep(DownloadRun& run);
DownloadStep RedirectStep(DownloadRun& run);
DownloadStep UnreachableStep(DownloadRun& run);
DownloadStep SkipStep(DownloadRun& run);
// The Abort/Retry/Ignore box under firstLine: Retry connects again, Ignore
// skips the file, Abort skips it and cancels setup (download_unreachable.cpp).
DownloadStep AskRetryIgnoreAbort(DownloadRun& run, const std::string& firstLine);
DownloadStep PinnedCopyStep(DownloadRun& run);
DownloadStep MismatchStep(DownloadRun& run);
// For a pinned file, a local copy that the server calls whole (current, or a
// 416 to the range) must match too: true when it does; otherwise it is
// deleted, so that the next connection fetches it whole (download_pinned.cpp).
bool PinnedCopyHolds(TransferState& t, const std::string& file);

// The request text for t.RequestHost and t.RequestPath; when the cache file
// exists, with a Range line from its length and an If-Range line with its
// time, or neither when it has no time to name (download_request.cpp). A secure
// request goes to the server itself, also through a proxy's tunnel: its
// request line is in origin form with "Connection: Keep-Alive".
std::string BuildRequest(const TransferState& t, bool secure);
// The proxy named on page 0 when UseProxy is checked and its address is not
// empty ("host" or "host:port"), "" when none is named.
std::string NamedProxy(const TransferState& t);
// The named proxy, else the server: t.RequestHost, or for a secure request
// its host with the port it names or 443.
std::string ConnectionTarget(const TransferState& t, bool secure);

// Shared helpers (download_file.cpp).
bool IsChecked(const WindowPart* box);
void SetChecked(WindowPart* box, bool on);
bool IsCanceled(const TransferState& t);
// The download-folder copy beside the program; "" when TargetFile would leave the cache.
std::string ProgramFolderCopy(const DownloadRun& run);
// Closes the socket when it is not closed, and a cache file an abandoned reply left open.
void CloseConnectionAndFile(TransferState& t);
