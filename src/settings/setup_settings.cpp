// setup_settings.cpp: the one instance of the process-wide settings.
#include "settings/setup_settings.h"

SetupSettingsRecord SetupSettings;
