// relocated_greeting.cpp: a DLL whose one function returns a pointer the loader must move, for the resource writer's test to load twice, the second copy moved.
#include <windows.h>

static const char kGreeting[] = "greetings from a moved copy";
// A pointer the linker writes as an address, so that a base relocation fixes it.
static const char* const kGreetingAddress = kGreeting;

extern "C" __declspec(dllexport) const char* Greeting() { return kGreetingAddress; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
