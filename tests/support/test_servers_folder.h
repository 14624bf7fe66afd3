// test_servers_folder.h: the servers' folder as each test-servers body reaches it, for the part of test_servers.h both share.
//
// test_servers_folder.cpp reads ports, addresses, logs and served files
// through these two; each body (posix, Wine) finds the folder its own way.
#pragma once
#include <string>

// A file of the servers' folder by its path there ("ports", "www/files/a.txt");
// missing when the folder is not known or the file cannot be read.
std::string ReadServersFile(const std::string& path, const std::string& missing = "");
// Empties a file of the servers' folder; false when the folder is not known or
// the file could not be written.
bool EmptyServersFile(const std::string& path);
// Puts contents into a file of the servers' folder ("www/programlist.ini"), or
// removes one; false when the folder is not known or that failed.
bool WriteServersFile(const std::string& path, const std::string& contents);
bool RemoveServersFile(const std::string& path);
