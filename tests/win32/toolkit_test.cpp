// toolkit_test.cpp: real shell links in the Start menu and self-registration only of files signed to a trusted root, under Wine.
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/setup_toolkit.h"
#include "support/test_world.h"

namespace {

// The group of one test, named after its fresh folder so runs never meet.
std::string FreshGroup() {
  std::string folder = FreshTestFolder();
  // The trailing backslash has to go first, or find_last_of would stop at it and leave an empty
  // name. A folder ending in "\7\" gives "Group 7".
  folder.pop_back();
  return "Group " + folder.substr(folder.find_last_of('\\') + 1);
}

// What a shortcut file holds. The loaded flag tells a link that could not be read from one whose
// fields are simply empty.
struct ReadLink {
  bool loaded = false;
  std::string target;
  std::string arguments;
  std::string workingFolder;
};

ReadLink LoadShellLink(const std::string& path) {
  ReadLink read;
  wchar_t wide[MAX_PATH];
  // The length -1 converts the terminating null too, which Load needs; a path that does not fit
  // gives 0 and an unloaded result.
  if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return read;
  // The result is kept because CoUninitialize must match only a successful call. S_FALSE, for a
  // thread already initialized, counts as success and needs its own match.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(wide, STGM_READ))) {
    char text[MAX_PATH * 2] = {};
    if (SUCCEEDED(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH))) read.target = text;
    // Cleared between the calls so that no field can pick up text left by the one before.
    text[0] = '\0';
    if (SUCCEEDED(link->GetArguments(text, sizeof text))) read.arguments = text;
    text[0] = '\0';
    if (SUCCEEDED(link->GetWorkingDirectory(text, sizeof text))) read.workingFolder = text;
    read.loaded = true;
  }
  // Both interfaces are released before CoUninitialize, which may unload the code behind them.
  // They are still null if the chain above stopped early.
  if (file) file->Release();
  if (link) link->Release();
  if (SUCCEEDED(com)) CoUninitialize();
  return read;
}

// Two bytes are enough, because the shortcut test needs the target to exist but never runs it. The
// ASSERT ends only this helper, not the test that called it.
void WriteSmallFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "MZ", 2, &written, nullptr);
  CloseHandle(file);
}

std::string SignedFolder() {
  // The macro must expand to a string literal, as it is joined to its neighbours at compile time.
  // A Unix path such as /a/b becomes Z:\a\b\.
  std::string windows = "Z:" DAROVAD_TOOLKIT_SIGNED "\\";
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

std::string ReadAll(const std::string& path) {
  std::string contents;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return contents;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) contents.append(buffer, got);
  CloseHandle(file);
  return contents;
}

// What the component or server wrote for its own path; "" when it never ran.
std::string Registration(const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\DARovad tests\\Registered", 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return "";
  char data[64] = {};
  // One byte is held back so that data stays null-terminated even if the stored string has no
  // terminator. A value over 63 bytes makes the query fail and gives "".
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  LONG result = RegQueryValueExA(key, path.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_SZ ? data : "";
}

}  // namespace

TEST(ToolkitShellWin32, ShortcutStartsItsTargetWithArguments) {
  std::string folder = FreshTestFolder();
  std::string target = folder + "bin\\game.exe";
  ASSERT_TRUE(CreateDirectoryA((folder + "bin").c_str(), nullptr));
  WriteSmallFile(target);
  std::string group = FreshGroup();
  std::string programs = StartMenuProgramsFolder();
  ASSERT_FALSE(programs.empty());

  ASSERT_NE(fCreateShellFolder(group), 0);
  DWORD attributes = GetFileAttributesA((programs + group).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_NE(fCreateShellFolder(group), 0);  // an existing group is fine

  ASSERT_NE(fCreateShellLink(group, "My Game", target, "-level 2"), 0);
  std::string linkPath = programs + group + "\\My Game.lnk";
  ReadLink read = LoadShellLink(linkPath);
  ASSERT_TRUE(read.loaded);
  // Paths are compared without regard to case, as Windows file names are; the arguments must match
  // exactly.
  EXPECT_EQ(lstrcmpiA(read.target.c_str(), target.c_str()), 0) << read.target;
  EXPECT_EQ(read.arguments, "-level 2");
  EXPECT_EQ(lstrcmpiA(read.workingFolder.c_str(), (folder + "bin").c_str()), 0) << read.workingFolder;

  // Made again on the next run: the new shortcut replaces the old one.
  ASSERT_NE(fCreateShellLink(group, "My Game", target, ""), 0);
  read = LoadShellLink(linkPath);
  ASSERT_TRUE(read.loaded);
  EXPECT_EQ(read.arguments, "");

  // If the name were joined unchecked, the link would land one level up, in the Programs folder
  // itself, so the next line looks for it there.
  EXPECT_EQ(fCreateShellLink(group, "..\\Escaped", target, ""), 0);
  EXPECT_EQ(GetFileAttributesA((programs + "Escaped.lnk").c_str()), INVALID_FILE_ATTRIBUTES);

  // The group lies in the Start menu, outside the fresh test folder, so the exit cleanup does not
  // reach it. The link goes first because RemoveDirectoryA takes only an empty folder.
  DeleteFileA(linkPath.c_str());
  RemoveDirectoryA((programs + group).c_str());
}

// Copies of the test component and server, unsigned, signed by a publisher of
// the test root, and signed by an untrusted self-signed publisher. The root
// is trusted by the prefix's machine for the tests of this suite only.
class ToolkitRegistrationWin32 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string der = ReadAll(SignedFolder() + "root.der");
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "ROOT");
    if (!store || der.empty()) return;
    CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                     static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                     &root_);
    // The context in root_ stays valid after the store is closed, and TearDownTestSuite needs it
    // to delete the certificate.
    CertCloseStore(store, 0);
  }
  static void TearDownTestSuite() {
    // Each build makes a new root; none is left behind in the prefix.
    if (root_) CertDeleteCertificateFromStore(root_);
    // The delete call frees the context even when it fails, so the pointer must not be used or
    // freed again.
    root_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so a missing root is
    // reported here and not as wrong trust results.
    ASSERT_NE(root_, nullptr) << "the test root could not be added";
    folder_ = FreshTestFolder();
    // Makes six files, each of the three names with both extensions. The fixtures record
    // themselves under their own full path, so copies in a fresh folder cannot be mistaken for
    // those of another test.
    for (const char* name : {"trusted", "unsigned", "rogue"})
      for (const char* ext : {".dll", ".exe"})
        ASSERT_TRUE(CopyFileA((SignedFolder() + name + ext).c_str(), (folder_ + name + ext).c_str(), FALSE))
            << name << ext;
  }

  static PCCERT_CONTEXT root_;
  std::string folder_;
};
PCCERT_CONTEXT ToolkitRegistrationWin32::root_ = nullptr;

TEST_F(ToolkitRegistrationWin32, OnlyFilesSignedToATrustedRootRegister) {
  struct Case {
    const char* file;
    bool registers;
    const char* how;
  } cases[] = {
      {"trusted.dll", true, "DllRegisterServer"}, {"trusted.exe", true, "/RegServer"},
      {"unsigned.dll", false, ""},                {"unsigned.exe", false, ""},
      {"rogue.dll", false, ""},                   {"rogue.exe", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = folder_ + c.file;
    EXPECT_EQ(FileSignatureTrusted(path), c.registers);
    EXPECT_EQ(DLLSelfRegister(path) != 0, c.registers);
    // For a refused file the empty string shows that its code never ran, which the return value
    // alone would not prove.
    EXPECT_EQ(Registration(path), c.how);
  }
}

TEST_F(ToolkitRegistrationWin32, UnregistrationRunsOnlyForTrustedFilesAndUndoesTheRegistration) {
  for (const char* file : {"trusted.dll", "trusted.exe"}) {
    SCOPED_TRACE(file);
    std::string path = folder_ + file;
    ASSERT_NE(DLLSelfRegister(path), 0);
    // Confirms that there is something to undo; without it the empty result after unregistering
    // would prove nothing.
    ASSERT_NE(Registration(path), "");
    EXPECT_NE(DLLSelfUnregister(path), 0);
    EXPECT_EQ(Registration(path), "");
    // Nothing left to undo: the component says so.
    EXPECT_EQ(DLLSelfUnregister(path), 0);
  }
  for (const char* file : {"unsigned.dll", "unsigned.exe", "rogue.dll", "rogue.exe", "missing.dll", ""})
    EXPECT_EQ(DLLSelfUnregister(file[0] ? folder_ + file : std::string()), 0) << file;
}

TEST_F(ToolkitRegistrationWin32, AChangedOrMissingFileIsNotTrusted) {
  std::string bytes = ReadAll(folder_ + "trusted.dll");
  // Keeps the index below in range: 0x420 is 1056, and the file must be longer than 1280 bytes.
  ASSERT_GT(bytes.size(), 0x500u);
  // XOR with a nonzero value is sure to change the byte, whatever it was, and the file keeps its
  // length.
  bytes[0x420] ^= 0x5A;  // inside the code, which the signature's hash covers
  HANDLE file = CreateFileA((folder_ + "changed.dll").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);

  EXPECT_FALSE(FileSignatureTrusted(folder_ + "changed.dll"));
  EXPECT_EQ(DLLSelfRegister(folder_ + "changed.dll"), 0);
  EXPECT_EQ(Registration(folder_ + "changed.dll"), "");
  EXPECT_FALSE(FileSignatureTrusted(folder_ + "missing.dll"));
  EXPECT_EQ(DLLSelfRegister(folder_ + "missing.dll"), 0);
  EXPECT_EQ(DLLSelfRegister(""), 0);
}
