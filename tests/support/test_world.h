// test_world.h: fresh places for one test, on whichever platform the tests run.
#pragma once
#include <string>

// A new empty folder in Windows form, ending with a backslash. Natively it lies
// in the test process's own world; under Wine in the Windows temp folder.
std::string FreshTestFolder();
// A new key path under HKEY_CURRENT_USER reserved for one test, ending with a
// backslash; it does not exist yet.
std::string FreshTestKey();

// True where the platform cannot refuse writes to read-only files: Wine run
// as root keeps the read-only attribute as Unix permissions, which root
// bypasses. Tests of those refusals hold only when this is false.
bool PermissionsBypassed();

// The most memory the process has held so far, in bytes: its peak working set
// under Windows, its maximum resident set natively; 0 when unknown.
long long PeakProcessMemory();
