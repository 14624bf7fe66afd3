// setup_main_proxy.cpp: the proxy settings taken over from the system's Internet settings at load.
#include "transfer/host_parts.h"
#include "forms/setup_main.h"
#include "registry/registry_ops.h"

namespace {

const char* const kInternetSettings =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\";

// Machine, then current user, then the default user: a value found in a later
// source overrides the earlier ones.
const char* const kSources[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS\\.Default"};

}  // namespace

void SetupMain::TakeOverProxySettings() {
  // Each later read falls back on what the box shows, so a missing value keeps
  // what the earlier source gave.
  for (int i = 0; i < 3; ++i) {
    RegValue fallback(i == 0 ? 0 : (UseProxy->value != 0 ? 1 : 0));
    RegValue enable =
        GetRegValue(std::string(kSources[i]) + kInternetSettings + "ProxyEnable", fallback);
    UseProxy->SetValue(enable.AsNumber() != 0 ? 1 : 0);
  }

  std::string server;
  for (const char* source : kSources)
    server = GetRegValue(std::string(source) + kInternetSettings + "ProxyServer", RegValue(server))
                 .AsText();

  if (HostNamePart(server).empty()) {
    UseProxy->SetValue(0);
    return;
  }
  ProxyHost->SetCaption(HostNamePart(server));
  if (server.find(':') != std::string::npos) ProxyPort->SetCaption(HostPortPart(server));
}
