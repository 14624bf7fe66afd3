// publish_commands.cpp: the publisher's tool's command line: which command, how many operands, the usage text.
#include "publish/publish_commands.h"

#include <algorithm>

std::string PublishUsage() {
  return "usage: darovad-publish COMMAND ...\n"
         "  keygen KEYFILE        make a key pair: the private key in KEYFILE, the public one in KEYFILE.pub\n"
         "  hash WWW              write [SHA256] of WWW/programlist.ini for every file it names\n"
         "  check WWW [PUBLIC]    list the problems of the folder WWW (with PUBLIC, its signature's too)\n"
         "  fill WWW              write fields 5 to 7 of seven-field install specifications\n"
         "  sign WWW KEYFILE      raise [Main] Serial and write WWW/programlist.ini.sig\n"
         "  verify WWW PUBLIC     check WWW/programlist.ini.sig with the public key PUBLIC\n"
         "  add WWW SECTION FOLDER --name NAME --version VERSION [--exe PATH] [--link NAME] [--to MACRO-PATH]\n"
         "      [--host URL]      zip FOLDER into WWW/files/<section>.zip, pinned, and add or update its program\n"
         "                        (--host: the address the server sends WWW at, [Main] Host)\n"
         "  remove WWW SECTION    take the program out, with its archive when nothing else names it\n"
         "  brand STUB BRANDING OUT  write OUT, the stub STUB with the texts, version, pictures and keys of BRANDING\n"
         "  show EXE              print the branding texts, version fields and publisher keys EXE carries\n";
}

bool IsPublishPathOperand(const std::vector<std::string>& args, size_t index) {
  if (index == 0 || index >= args.size()) return false;
  if (args[0] == "add") return index == 1 || index == 3;
  if (args[0] == "remove") return index == 1;
  return true;
}

namespace {

// add's options after its three operands; false for an unknown or repeated
// one, one without its value, or a missing --name or --version.
bool ReadAddOptions(const std::vector<std::string>& args, AddOptions* options) {
  if (args.size() < 4) return false;
  options->section = args[2];
  options->folder = args[3];
  const std::pair<const char*, std::string*> known[] = {
      {"--name", &options->name},     {"--version", &options->version}, {"--exe", &options->exeFile},
      {"--link", &options->linkName}, {"--to", &options->installTo}, {"--host", &options->host}};
  std::vector<std::string> seen;
  for (size_t i = 4; i < args.size(); i += 2) {
    bool found = false;
    for (const auto& option : known) {
      if (args[i] != option.first) continue;
      if (i + 1 >= args.size() || std::find(seen.begin(), seen.end(), args[i]) != seen.end()) return false;
      seen.push_back(args[i]);
      *option.second = args[i + 1];
      found = true;
    }
    if (!found) return false;
  }
  return !options->name.empty() && !options->version.empty();
}

}  // namespace

int RunPublishCommand(const std::vector<std::string>& args, std::string* out, std::string* err) {
  size_t operands = args.empty() ? 0 : args.size() - 1;
  const std::string command = args.empty() ? std::string() : args[0];
  if (command == "keygen" && operands == 1) return KeygenCommand(args[1], out, err);
  if (command == "hash" && operands == 1) return HashCommand(args[1], out, err);
  if (command == "check" && (operands == 1 || operands == 2))
    return CheckCommand(args[1], operands == 2 ? args[2] : std::string(), out, err);
  if (command == "fill" && operands == 1) return FillCommand(args[1], out, err);
  if (command == "sign" && operands == 2) return SignCommand(args[1], args[2], out, err);
  if (command == "verify" && operands == 2) return VerifyCommand(args[1], args[2], out, err);
  AddOptions options;
  if (command == "add" && ReadAddOptions(args, &options)) return AddCommand(args[1], options, out, err);
  if (command == "remove" && operands == 2) return RemoveCommand(args[1], args[2], out, err);
  if (command == "brand" && operands == 3) return BrandCommand(args[1], args[2], args[3], out, err);
  if (command == "show" && operands == 1) return ShowCommand(args[1], out, err);
  *err += PublishUsage();
  return 2;
}
