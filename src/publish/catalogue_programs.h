// catalogue_programs.h: a program's section and its place in [Main]'s list, added, updated or taken out of a catalogue's text.
//
// Every other byte of the text stays: the order of sections and keys,
// comments, blank lines and the line ends the file has.
#pragma once
#include <string>

// What add writes of a program; a field left empty is not written (an
// update keeps what the section had).
struct ProgramFields {
  std::string section;
  std::string name, version, program;  // program: the archive's path, "/files/x.zip"
  std::string exeFile, linkName, installTo;
};

// The text of a catalogue for a folder that has none: CR LF lines, [Main]
// with Count=0 and Host=http://localhost, which the publisher sets to the
// address their server sends the folder at.
std::string NewCatalogueText();

// The section SECTION with the fields (added, or updated keeping its other
// keys), and [Main]'s Program<Count> and Count raised when the list lacks it.
std::string CatalogueWithProgram(const std::string& text, const ProgramFields& fields);

// The text without the section, its list entry (the later ones moved up one
// number, Count lowered); *program gets the section's Program value. False
// when the catalogue has no such section and its list does not name it.
bool CatalogueWithoutProgram(const std::string& text, const std::string& section, std::string* result,
                             std::string* program);

// The text without the [SHA256] line of path; the text as it was without one.
std::string CatalogueWithoutPin(const std::string& text, const std::string& path);
