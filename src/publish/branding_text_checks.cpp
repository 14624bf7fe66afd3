// branding_text_checks.cpp: the base URL, the folder names and the registry roots checked by the parsers the wizard reads them with.
#include "publish/branding_text_checks.h"

#include "platform/setup_toolkit.h"
#include "platform/socket_connect_rules.h"
#include "registry/registry_path.h"
#include "text/text_helpers.h"
#include "transfer/host_parts.h"
#include "transfer/url_text.h"

namespace {

enum TextIndex {
  kBaseUrl = 5,
  kDefaultFolder = 6,
  kStartMenuGroup = 7,
  kUserRegistryRoot = 8,
  kMachineRegistryRoot = 9,
};

// A folder under Program Files or the Start menu: names joined by "\", as the
// wizard's group names are, that Windows can make.
std::string FolderProblem(const std::string& folder) {
  if (folder.size() > kMostBrandingFolder)
    return "longer than " + std::to_string(kMostBrandingFolder) + " characters";
  bool usable = UsableGroupName(folder) && folder.find_first_of("<>\"|?*") == std::string::npos;
  for (size_t end = folder.find('\\'); usable; end = folder.find('\\', end + 1)) {
    size_t at = end == std::string::npos ? folder.size() : end;
    // Windows drops a name's last dots and spaces, so the folder made would not be the one named.
    if (folder[at - 1] == '.' || folder[at - 1] == ' ') usable = false;
    if (end == std::string::npos) break;
  }
  if (!usable)
    return "\"" + folder + "\" is no folder name: names joined by \"\\\", none empty, \".\" or \"..\", none ending "
           "in a dot or space, without control characters or any of : / * ? \" < > |";
  return std::string();
}

// A key the wizard writes under: ROOT\key\...\ with the root it is meant for.
std::string RegistryRootProblem(const std::string& root, const char* hive) {
  RegistryPathParts parts = SplitRegistryPath(root);
  bool shaped = StartsWith(root, std::string(hive) + "\\") && parts.root != 0 && parts.valueName.empty() &&
                !parts.keyPath.empty() && parts.keyPath.find("\\\\") == std::string::npos &&
                parts.keyPath[0] != '\\';
  if (!shaped) return "\"" + root + "\" is no key " + hive + "\\...\\ ending with a backslash";
  if (parts.keyPath.size() > kMostRegistryKeyPath)
    return "its key path is longer than " + std::to_string(kMostRegistryKeyPath) + " characters";
  return std::string();
}

}  // namespace

std::string BaseUrlProblem(const std::string& url) {
  std::string lower = LowerCase(url);
  if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://"))
    return "\"" + url + "\" does not begin with http:// or https://";
  if (EndsWith(url, "/")) return "\"" + url + "\" ends with \"/\": the wizard adds \"/programlist.ini\"";
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '?' || c == '#')
      return "\"" + url + "\" holds a blank, a character past ASCII, \"?\" or \"#\"";
  }
  std::string host = UrlHostPart(url);
  int port = 0;
  if (!ParseConnectTarget(HostNamePart(host), HostPortPart(host), &port))
    return "\"" + url + "\" names no host, or a port that is not 1 to 65535";
  return std::string();
}

std::string BrandingTextProblem(int index, const std::string& text) {
  switch (index) {
    case kBaseUrl:
      return BaseUrlProblem(text);
    case kDefaultFolder:
    case kStartMenuGroup:
      return FolderProblem(text);
    case kUserRegistryRoot:
      return RegistryRootProblem(text, "HKEY_CURRENT_USER");
    case kMachineRegistryRoot:
      return RegistryRootProblem(text, "HKEY_LOCAL_MACHINE");
    default:
      return std::string();
  }
}
