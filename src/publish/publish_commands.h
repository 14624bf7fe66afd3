// publish_commands.h: the commands of the publisher's tool, darovad-publish, as functions of their arguments.
//
// Each takes its paths in the platform's form and gives the process's exit
// code: 0 done (or, for check and verify, nothing wrong), 1 a problem found
// or a step failed, 2 a wrong command line. What the user reads goes to out
// (results, check's list of problems) and err (why a step failed).
#pragma once
#include <string>
#include <vector>

// args[0] is the command, the rest its operands.
int RunPublishCommand(const std::vector<std::string>& args, std::string* out, std::string* err);
// The text shown for a wrong command line.
std::string PublishUsage();
// True when args[index] is a path (for the entry to turn into the platform's
// form): every operand, but for add and remove only the folders.
bool IsPublishPathOperand(const std::vector<std::string>& args, size_t index);

int KeygenCommand(const std::string& keyFile, std::string* out, std::string* err);
int HashCommand(const std::string& www, std::string* out, std::string* err);
// publicKeyFile "" leaves the signature unchecked.
int CheckCommand(const std::string& www, const std::string& publicKeyFile, std::string* out, std::string* err);
int FillCommand(const std::string& www, std::string* out, std::string* err);
int SignCommand(const std::string& www, const std::string& keyFile, std::string* out, std::string* err);
int VerifyCommand(const std::string& www, const std::string& publicKeyFile, std::string* out, std::string* err);

// What add is told besides WWW; exeFile, linkName and installTo "" when not given.
struct AddOptions {
  std::string section, folder;
  std::string name, version, exeFile, linkName, installTo;
  std::string host;  // [Main] Host when given: the address the server sends the folder at
};
// Zips folder into WWW/files/<section in lower case>.zip and adds or updates
// the program's section and [Main]'s list (a catalogue made when missing).
int AddCommand(const std::string& www, const AddOptions& options, std::string* out, std::string* err);
// Takes the program's section and list entry out of the catalogue, with its
// archive and [SHA256] line when no other entry names the archive.
int RemoveCommand(const std::string& www, const std::string& section, std::string* out, std::string* err);

// Each problem of the branding file is one line "BRANDING:LINE: what" in err;
// OUT appears only whole, and only when nothing was wrong.
int BrandCommand(const std::string& stubPath, const std::string& brandingPath, const std::string& outPath,
                 std::string* out, std::string* err);
int ShowCommand(const std::string& exePath, std::string* out, std::string* err);
