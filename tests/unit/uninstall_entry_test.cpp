// uninstall_entry_test.cpp: the entry's name and its UninstallString, split back into the words the program reads.
#include "installer/uninstall_entry.h"

#include <gtest/gtest.h>

#include "settings/command_line.h"

// Checks the name of a program's uninstall entry and the command stored with it. The name drops
// the hive and Software, whatever its case, and joins the rest with underscores; the command must
// give the section back unchanged when CommandLineWords splits it.
TEST(UninstallEntry, NameJoinsTheRootBelowSoftwareAndTheSection) {
  EXPECT_EQ("Brightwater_Editor", UninstallEntryName("HKEY_LOCAL_MACHINE\\Software\\Brightwater\\", "Editor"));
  EXPECT_EQ("Acme_Tools_Editor", UninstallEntryName("HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Tools\\", "Editor"));
  EXPECT_EQ("Brightwater_a_b", UninstallEntryName("HKEY_LOCAL_MACHINE\\Software\\Brightwater\\", "a\\b"));
}

TEST(UninstallEntry, CommandGivesTheSectionBackAsOneWord) {
  // These sections are hard to quote: blanks, inner quotes, and backslashes before a quote or at
  // the end, where they could swallow the closing one.
  const char* const sections[] = {"Editor", "Two words", "tab\there", "a\"quote", "ends\\", "back\\\"slash", "a\\\\b c"};
  for (const char* section : sections) {
    SCOPED_TRACE(section);
    const std::string command = UninstallCommand("C:\\Program Files\\Brightwater Software\\DARovad.exe", section);
    const std::vector<std::string> words = CommandLineWords(command);
    // The program's own path is not among the words, so exactly one is left.
    ASSERT_EQ(1u, words.size()) << command;
    EXPECT_EQ(std::string("/uninstall=") + section, words[0]);
  }
}
