// registering_server.cpp: a test server program that, started with /RegServer, records its own path in the registry, and with /UnregServer takes it away.
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  const bool undo = argc == 2 && lstrcmpiA(argv[1], "/UnregServer") == 0;
  if (argc != 2 || (!undo && lstrcmpiA(argv[1], "/RegServer") != 0)) return 2;
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  HKEY key;
  if (undo) {
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\DARovad tests\\Registered", 0, KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS)
      return 1;
    LONG result = RegDeleteValueA(key, path);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? 0 : 1;
  }
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\DARovad tests\\Registered", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  const char data[] = "/RegServer";
  LONG result = RegSetValueExA(key, path, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? 0 : 1;
}
