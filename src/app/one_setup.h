// one_setup.h: one setup at a time for each branding: the lock a run takes at its start, and what a second run does.
#pragma once
#include <string>

#include "settings/command_line.h"

// The lock's name for a branding, by its product family: in Global\, so that
// every session's setups of the branding share it, e.g.
// "Global\DARovad Setup Brightwater Software"; a backslash in the family
// becomes "/", and a family past 160 characters is cut there.
std::string SetupLockName(const std::string& family);

// Takes the lock of SetupSettings' branding for this run, which holds it
// until it ends; true when held. While another setup holds it, an unattended
// run waits for it at most choices.waitSeconds, logging why, and gives false
// when it is still held; an attended run at once brings the other's wizard
// window to the front, or says in a box that another setup is running when
// that one shows none, and gives false. A lock the system cannot make is
// logged and the run goes on, as it did before there was a lock.
bool HoldOneSetup(const CommandLineChoices& choices);
