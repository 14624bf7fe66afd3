// posix_world_internal.h: what the posix platform's files share among themselves.
#pragma once
#include <string>

// Loads the registry store of the world at root (registry.dat there); a world
// without one gets the values a new Windows installation has.
void LoadWorldRegistry(const std::string& root);

// Time-zone bias of the world in minutes (UTC = local + bias).
int WorldTimeZoneBias();
