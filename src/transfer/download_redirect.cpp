// download_redirect.cpp: following a 3xx reply, on the same connection or a new one.
#include "settings/setup_settings.h"
#include "text/text_helpers.h"
#include "transfer/download_steps.h"
#include "transfer/reply_headers.h"
#include "transfer/url_text.h"

namespace {

// A relative Location continues the old path after its last "/".
std::string RelativeTo(const std::string& oldPath, const std::string& location) {
  std::string::size_type slash = oldPath.rfind('/');
  return (slash == std::string::npos ? std::string("/") : oldPath.substr(0, slash + 1)) + location;
}

}  // namespace

DownloadStep RedirectStep(DownloadRun& run) {
  TransferState& t = run.t;
  if (IsCanceled(t)) return kFinishStep;
  const std::string location = UrlDecode(GetHeaderValue(t.ReplyHeader, "Location"));
  // Without a target, at the end of a long chain, or from https to anything
  // else (a downgrade nobody asked for), the reply is an error reply.
  const bool absolute = location.find("://") != std::string::npos;
  if (location.empty() || run.redirects >= kMostRedirects ||
      (run.secure && absolute && !UrlIsSecure(location))) {
    SetupSettings.InstallSucceeded = false;
    return kFinishStep;
  }
  ++run.redirects;
  run.currentUrl = location;
  if (absolute) {
    CloseConnectionAndFile(t);
    return kConnectStep;
  }
  t.RequestPath = location[0] == '/' ? location : RelativeTo(t.RequestPath, location);
  // An HTTP/1.0 server closes after its reply.
  const bool closing = StartsWith(UpperCase(t.ReplyHeader), "HTTP/1.0");
  // Taken while the redirect's header still stands, so bytes left over from
  // its body are read as that body and dropped.
  const bool open = ConnectionStaysOpen(t);
  t.ReplyHeader.clear();
  t.ExpectedLength = 0;
  run.currentUrl = (run.secure ? "https://" : "http://") + t.RequestHost + t.RequestPath;
  if (closing || !open) {
    CloseConnectionAndFile(t);
    return kConnectStep;
  }
  run.reused = true;
  return kRequestStep;
}
