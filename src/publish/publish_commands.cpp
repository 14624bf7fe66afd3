// publish_commands.cpp: the publisher's tool's command line: which command, how many operands, the usage text.
#include "publish/publish_commands.h"

std::string PublishUsage() {
  return "usage: darovad-publish COMMAND ...\n"
         "  keygen KEYFILE        make a key pair: the private key in KEYFILE, the public one in KEYFILE.pub\n"
         "  hash WWW              write [SHA256] of WWW/programlist.ini for every file it names\n"
         "  check WWW [PUBLIC]    list the problems of the folder WWW (with PUBLIC, its signature's too)\n"
         "  fill WWW              write fields 5 to 7 of seven-field install specifications\n"
         "  sign WWW KEYFILE      raise [Main] Serial and write WWW/programlist.ini.sig\n"
         "  verify WWW PUBLIC     check WWW/programlist.ini.sig with the public key PUBLIC\n"
         "  brand STUB BRANDING OUT  write OUT, the stub STUB with the texts, version, pictures and keys of BRANDING\n"
         "  show EXE              print the branding texts, version fields and publisher keys EXE carries\n";
}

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
  if (command == "brand" && operands == 3) return BrandCommand(args[1], args[2], args[3], out, err);
  if (command == "show" && operands == 1) return ShowCommand(args[1], out, err);
  *err += PublishUsage();
  return 2;
}
