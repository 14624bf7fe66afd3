// download_request.cpp: the GET request DownloadFile sends, and where its connection goes.
#include <cstdint>

#include "settings/setup_settings.h"
#include "text/text_helpers.h"
#include "transfer/cache_path.h"
#include "transfer/cached_copy.h"
#include "transfer/download_steps.h"
#include "transfer/http_date.h"
#include "transfer/secure_channel.h"
#include "transfer/url_text.h"

std::string BuildRequest(const TransferState& t, bool secure) {
  // A proxy needs the absolute form; the box alone decides, even when no
  // proxy address is given and the request goes straight to the server. A
  // proxy never sees a secure request: the tunnel carries it to the server.
  const bool proxy = IsChecked(t.UseProxy) && !secure;
  std::string request = "GET ";
  request += UrlEncode(proxy ? "http://" + t.RequestHost + t.RequestPath : t.RequestPath);
  request += " HTTP/1.1\r\n";
  request += "Accept: */*\r\n";
  request += SetupSettings.UserAgentLine;
  request += "Host: " + t.RequestHost + "\r\n";
  request += proxy ? "Proxy-Connection: Keep-Alive\r\n" : "Connection: Keep-Alive\r\n";
  // A copy already here asks only for the rest, and only while the server's
  // file is still the one of the copy's time: a changed file comes whole, even
  // one of the copy's length, which a range alone would find nothing left of.
  // A copy without a time to name is fetched whole.
  int64_t length = 0;
  DateTime time = 0;
  std::string since;
  if (ReadCachedCopy(UrlToCachePath(t.RequestPath), &length, &time) && !(since = HttpDateText(time)).empty()) {
    request += "Range: bytes=" + std::to_string(length) + "-\r\n";
    request += "If-Range: " + since + "\r\n";
  }
  request += "\r\n";
  return request;
}

std::string NamedProxy(const TransferState& t) {
  if (!IsChecked(t.UseProxy) || t.ProxyHost == nullptr) return "";
  std::string host = TrimSpaces(t.ProxyHost->Text());
  if (host.empty()) return "";
  std::string port = t.ProxyPort != nullptr ? TrimSpaces(t.ProxyPort->Text()) : "";
  return port.empty() ? host : host + ":" + port;
}

std::string ConnectionTarget(const TransferState& t, bool secure) {
  std::string proxy = NamedProxy(t);
  if (!proxy.empty()) return proxy;
  return secure ? SecureServerAddress(t.RequestHost) : t.RequestHost;
}
