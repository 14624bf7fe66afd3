// publish_main.cpp: the entry of darovad-publish, the publisher's console tool (commands in publish_commands.h).
//
//   darovad-publish keygen KEYFILE       a new P-256 key pair: the private key in KEYFILE (created, never
//                                        overwritten; natively readable by its owner only), the public key,
//                                        as the wizard's build takes it, in KEYFILE.pub
//   darovad-publish hash WWW             [SHA256] of WWW/programlist.ini for every file it names
//   darovad-publish check WWW [PUBLIC]   one line per problem of the folder, "programlist.ini:LINE: what"
//   darovad-publish fill WWW             fields 5 to 7 of seven-field install specifications
//   darovad-publish sign WWW KEYFILE     [Main] Serial raised (1 when missing), WWW/programlist.ini.sig written
//   darovad-publish verify WWW PUBLIC    the signature checked with the public key in the file PUBLIC
//   darovad-publish add WWW SECTION FOLDER --name NAME --version VERSION [--exe PATH] [--link NAME]
//                   [--to MACRO-PATH] [--host URL]
//                                        FOLDER zipped, the same bytes for the same files and times, into
//                                        WWW/files/<section in lower case>.zip and pinned in [SHA256]; the
//                                        program's section added or updated and [Main]'s list naming it (a
//                                        new catalogue when WWW has none, its Host URL, else
//                                        http://localhost to be set)
//   darovad-publish remove WWW SECTION   the section and its list entry taken out (later ones renumbered),
//                                        with its archive and [SHA256] line when nothing else names it
//   darovad-publish brand STUB BRANDING OUT
//                                        OUT written: the unsigned DARovad stub STUB with the texts, version
//                                        fields, pictures and publisher keys of the branding file BRANDING;
//                                        its problems one line each, "BRANDING:LINE: what", and no OUT
//   darovad-publish show EXE             the exe's ten branding texts, version fields and key ids, "Name: value"
//
// WWW is the folder the server sends at the catalogue's Host: the path
// /files/a.zip is the file WWW/files/a.zip. Exit codes: 0 done, or nothing
// wrong; 1 a problem found or a step failed; 2 a wrong command line (the usage
// is shown). Paths are the platform's: natively host paths, on Windows
// Windows paths.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console_world.h"
#include "publish/publish_commands.h"

namespace {

std::string WithPathAsGiven(std::string text, const std::string& platformPath, const std::string& given) {
  if (platformPath.empty() || platformPath == given) return text;
  for (size_t at = text.find(platformPath); at != std::string::npos;
       at = text.find(platformPath, at + given.size())) {
    text.replace(at, platformPath.size(), given);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (!EnterConsoleWorld()) {
    std::fputs("darovad-publish: cannot set up its file world\n", stderr);
    return 1;
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  for (size_t i = 1; i < args.size(); ++i)
    if (IsPublishPathOperand(args, i)) args[i] = ConsolePathOfArgument(args[i]);
  std::string out, err;
  int code = RunPublishCommand(args, &out, &err);
  // Messages name the paths as the user wrote them, not as the platform sees them.
  for (size_t i = 1; i < args.size(); ++i) {
    out = WithPathAsGiven(out, args[i], argv[i + 1]);
    err = WithPathAsGiven(err, args[i], argv[i + 1]);
  }
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  LeaveConsoleWorld();
  return code;
}
