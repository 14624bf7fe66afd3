// dropped_files.h: the files of a program's previous release that its new release no longer has.
#pragma once
#include <string>
#include <vector>

#include "installer/install_record.h"
#include "installer/program_archive.h"

// The files the record holds that the new archive's walk did not name, and
// that stand as the record left them (the same size and stamp: nobody changed
// them). The record is outside input: only files inside programFolder, and
// none of setup's own in installFolder, are given.
std::vector<std::string> DroppedFiles(const InstallRecord& previous, const ArchiveInstall& fresh,
                                      const std::string& programFolder, const std::string& installFolder);
