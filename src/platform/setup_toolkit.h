// setup_toolkit.h: Start-menu program groups and shortcuts, and self-registration (and its undoing) of trusted components.
//
// Texts are single-byte (ANSI). Callers do not rely on the results; they are
// given for tests and say only whether the effect took place (nonzero) or not (0).
#pragma once
#include <cstdint>
#include <string>

// The Start menu's programs folder that receives the groups, ending with a
// backslash; "" when the platform cannot name it. Groups are kept for all
// users of the machine (the program installs machine-wide).
std::string StartMenuProgramsFolder();

// Makes the program group groupName (one or more names joined by "\") in the
// programs folder; nonzero when it exists afterwards. A name that is empty, or
// has an empty, "." or ".." part, ":" or "/", makes nothing.
int32_t fCreateShellFolder(const std::string& groupName);

// Writes the shortcut linkName (".lnk" is added) into the group, making the
// group when missing, which starts targetPath with arguments in the target's
// folder. An existing shortcut of that name is replaced. The link name is one
// name: a "\", "/" or ":" in it, or an unusable group name, makes nothing.
int32_t fCreateShellLink(const std::string& groupName, const std::string& linkName,
                         const std::string& targetPath, const std::string& arguments);

// True when the file carries an Authenticode signature that verifies and whose
// signer's chain ends in a root the machine trusts. No network is used.
bool FileSignatureTrusted(const std::string& path);

// Runs the component's own registration: a DLL is loaded and its
// DllRegisterServer called; an .exe server is started with /RegServer and
// waited for. Only a file whose signature is trusted (FileSignatureTrusted)
// is run: anything else stays unregistered. Nonzero when the registration ran
// and reported success.
int16_t DLLSelfRegister(const std::string& componentPath);
// Undoes it, by the same checks: a DLL's DllUnregisterServer is called, an
// .exe server is started with /UnregServer. Nonzero when it ran and reported
// success.
int16_t DLLSelfUnregister(const std::string& componentPath);

// The name rules above, shared by both platforms: a group name is one or more
// names joined by "\"; a link name is one name. A name is not empty, not "."
// or "..", and holds no ":", "/" or control character.
bool UsableGroupName(const std::string& groupName);
bool UsableLinkName(const std::string& linkName);
