// setup_toolkit_win32.cpp: Start-menu groups and shell links through the shell, self-registration and its undoing after an Authenticode check.
#include "platform/setup_toolkit.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>

#include "platform/win32/quiet_errors_win32.h"

namespace {

std::wstring Wide(const std::string& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (length <= 0) return L"";
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes every missing folder of the group below the programs folder; the
// group's full path ending with a backslash, "" on failure.
std::string EnsureGroupFolder(const std::string& groupName) {
  std::string programs = StartMenuProgramsFolder();
  if (programs.empty() || !UsableGroupName(groupName)) return "";
  std::string path = programs;
  size_t start = 0;
  for (;;) {
    size_t end = groupName.find('\\', start);
    path += groupName.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!FolderExists(path) && !CreateDirectoryA(path.c_str(), nullptr) && !FolderExists(path)) return "";
    path += '\\';
    if (end == std::string::npos) return path;
    start = end + 1;
  }
}

// COM for the duration of one call, undone only when this call did it.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

bool SaveShellLink(const std::string& linkPath, const std::string& targetPath,
                   const std::string& arguments) {
  std::wstring wideLink = Wide(linkPath);
  if (wideLink.empty()) return false;
  ComScope com;
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(link.Out()))))
    return false;
  if (FAILED(link->SetPath(targetPath.c_str())) || FAILED(link->SetArguments(arguments.c_str())))
    return false;
  size_t slash = targetPath.find_last_of('\\');
  if (slash != std::string::npos) link->SetWorkingDirectory(targetPath.substr(0, slash).c_str());
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) return false;
  return SUCCEEDED(file->Save(wideLink.c_str(), TRUE));
}

// The signer's chain must satisfy the Authenticode policy as well: Wine's
// WinVerifyTrust accepts a file signed by an untrusted self-signed publisher,
// while the chain it built says the root is untrusted. Windows agrees on both.
bool SignerChainPassesPolicy(HANDLE stateData) {
  CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(stateData);
  if (!provider) return false;
  CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
  if (!signer || !signer->pChainContext) return false;
  CERT_CHAIN_POLICY_PARA para = {};
  para.cbSize = sizeof para;
  CERT_CHAIN_POLICY_STATUS status = {};
  status.cbSize = sizeof status;
  if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_AUTHENTICODE, signer->pChainContext, &para,
                                        &status))
    return false;
  return status.dwError == 0;
}

// procedureName: DllRegisterServer or DllUnregisterServer.
bool RegisterLibrary(const std::string& path, const char* procedureName) {
  QuietSystemErrors quiet;  // a DLL with a missing import must fail quietly, not show a box
  ComScope com;  // as regsvr32 does: registration code may use COM
  // Its own folder first, so the component finds the DLLs installed beside it.
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return false;
  typedef HRESULT(STDAPICALLTYPE * RegisterProc)();
  RegisterProc procedure =
      reinterpret_cast<RegisterProc>(reinterpret_cast<void*>(GetProcAddress(module, procedureName)));
  bool registered = procedure && SUCCEEDED(procedure());
  FreeLibrary(module);
  return registered;
}

// commandSwitch: /RegServer or /UnregServer.
bool RegisterServerProgram(const std::string& path, const char* commandSwitch) {
  std::string commandLine = "\"" + path + "\" " + commandSwitch;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  CloseHandle(process.hThread);
  // A server that never ends must not hold the install for good.
  const DWORD kRegistrationWaitMs = 60000;
  DWORD exitCode = 1;
  bool ended = WaitForSingleObject(process.hProcess, kRegistrationWaitMs) == WAIT_OBJECT_0 &&
               GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  return ended && exitCode == 0;
}

bool EndsWithExe(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".exe";
}

}  // namespace

// All users' programs folder: the program runs elevated and installs for the
// whole machine (Program Files, the system folder, HKEY_LOCAL_MACHINE), so its
// shortcuts belong where every user of the machine finds them.
std::string StartMenuProgramsFolder() {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS | CSIDL_FLAG_CREATE, nullptr, 0, path)) ||
      path[0] == '\0')
    return "";
  std::string folder = path;
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

int32_t fCreateShellFolder(const std::string& groupName) {
  return EnsureGroupFolder(groupName).empty() ? 0 : 1;
}

int32_t fCreateShellLink(const std::string& groupName, const std::string& linkName,
                         const std::string& targetPath, const std::string& arguments) {
  if (!UsableLinkName(linkName)) return 0;
  std::string group = EnsureGroupFolder(groupName);
  if (group.empty()) return 0;
  return SaveShellLink(group + linkName + ".lnk", targetPath, arguments) ? 1 : 0;
}

bool FileSignatureTrusted(const std::string& path) {
  std::wstring widePath = Wide(path);
  if (widePath.empty()) return false;
  WINTRUST_FILE_INFO fileInfo = {};
  fileInfo.cbStruct = sizeof fileInfo;
  fileInfo.pcwszFilePath = widePath.c_str();
  WINTRUST_DATA data = {};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &fileInfo;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  data.dwProvFlags = WTD_REVOCATION_CHECK_NONE | WTD_CACHE_ONLY_URL_RETRIEVAL;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  HWND noUser = static_cast<HWND>(INVALID_HANDLE_VALUE);
  bool trusted = WinVerifyTrust(noUser, &action, &data) == ERROR_SUCCESS &&
                 SignerChainPassesPolicy(data.hWVTStateData);
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(noUser, &action, &data);
  return trusted;
}

namespace {

int16_t RunSelfRegistration(const std::string& componentPath, bool undo) {
  if (componentPath.empty() || componentPath.find('\0') != std::string::npos) return 0;
  if (!FileSignatureTrusted(componentPath)) return 0;
  bool ran = EndsWithExe(componentPath)
                 ? RegisterServerProgram(componentPath, undo ? "/UnregServer" : "/RegServer")
                 : RegisterLibrary(componentPath, undo ? "DllUnregisterServer" : "DllRegisterServer");
  return ran ? 1 : 0;
}

}  // namespace

int16_t DLLSelfRegister(const std::string& componentPath) { return RunSelfRegistration(componentPath, false); }

int16_t DLLSelfUnregister(const std::string& componentPath) { return RunSelfRegistration(componentPath, true); }
