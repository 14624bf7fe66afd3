// file_modified_time.h: last-write times of files as date-time values.
#pragma once
#include <string>
#include "files/date_time.h"

// Last-write time in UTC; 0 when the file cannot be read.
DateTime GetFileModifiedTime(const std::string& path);
// Sets the last-write time, the value taken as UTC. Nothing is reported.
void SetFileModifiedTime(const std::string& path, DateTime value);
// Sets the last-write time, the value taken as local time.
void SetFileModifiedTimeLocal(const std::string& path, DateTime value);
// Last-write time in local time; 0 when the file cannot be read.
DateTime GetFileModifiedTimeLocal(const std::string& path);
