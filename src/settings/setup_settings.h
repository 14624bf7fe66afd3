// setup_settings.h: the process-wide settings, filled once at start-up.
#pragma once
#include <string>
#include <vector>

#include "platform/p256_signature.h"

struct SetupSettingsRecord {
  std::string VersionText;        // the program's own version, for UserAgentLine
  std::string UserAgentLine;      // "User-Agent: DARovad/<version>" CR LF
  std::string DefaultFolderName;  // folder name under Program Files
  std::string BaseUrl;            // publisher's base URL, no trailing slash
  bool InstallSucceeded = true;   // cleared by a failed download or a bad checksum
  std::string MachineRegistryRoot;  // machine-wide key, ends with a backslash
  std::string StartMenuGroup;     // Start-menu group of the shortcuts
  std::string ProductFamily;      // the publisher's name, as the branding gives it
  std::string WebUrl;             // the publisher's web address
  bool SystemFolderWritable = false;  // where "$(winsyspath)" points
  // The publisher's keys the exe carries. With any, the catalogue must come
  // signed by one of them and every file it names must be pinned by hash.
  std::vector<P256PublicKey> PublisherKeys;
};

// The one instance. Only InstallSucceeded changes after start-up.
extern SetupSettingsRecord SetupSettings;
