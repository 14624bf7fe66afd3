// registering_server.cpp: a test server program that, started with /RegServer, records its own path in the registry.
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2 || lstrcmpiA(argv[1], "/RegServer") != 0) return 2;
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\DARovad tests\\Registered", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  const char data[] = "/RegServer";
  LONG result = RegSetValueExA(key, path, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? 0 : 1;
}
