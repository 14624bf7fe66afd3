// command_line_test.cpp: command lines against the words, the choices or the reason they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/command_line.h"

namespace {

using Words = std::vector<std::string>;

// The words come without the program's name, the first word of the line. Blanks and tabs separate
// words outside quotes; a quote may open in the middle of a word and is dropped, a doubled one
// inside quotes gives one quote character, and an unclosed one runs to the end. An empty pair
// still makes a word. C++ doubles each backslash in the literals: the row with four before a quote
// has two on the line, which give one and leave the quote to close the word.
TEST(CommandLineWordsTest, SplitAsTheCRuntimeSplits) {
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"DARovad.exe", {}},
      {"\"C:\\Program Files\\DARovad.exe\" /quiet", {"/quiet"}},
      {"C:\\x\\DARovad.exe   /quiet\t/programs=a,b  ", {"/quiet", "/programs=a,b"}},
      {"d /dir=\"C:\\Program Files\\Apps\"", {"/dir=C:\\Program Files\\Apps"}},
      {"d \"/dir=C:\\My Apps\" /log=x", {"/dir=C:\\My Apps", "/log=x"}},
      {"d /dir=C:\\a\\b\\", {"/dir=C:\\a\\b\\"}},               // backslashes before no quote stay
      {"d \"/dir=C:\\a b\\\\\" /quiet", {"/dir=C:\\a b\\", "/quiet"}},  // 2n then a quote: n
      {"d a\\\"b", {"a\"b"}},                                     // 2n+1 then a quote: a literal quote
      {"d \"a \"\"b\"\" c\"", {"a \"b\" c"}},
      {"d \"\"", {""}},
      {"d \"unclosed words", {"unclosed words"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineWords(c.line), c.words) << c.line;
}

// Option names may begin with / or - and are matched without regard to case, while values such as
// Viewer keep the case they were typed in.
TEST(CommandLineTest, ReadsEveryOptionWithoutRegardToCase) {
  CommandLineChoices choices;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"/QUIET", "-Programs=Viewer, Editor", "/dir=C:\\Apps", "/Offline", "/NoIcons",
                                "/forceRuntime", "/noproxy", "/log=C:\\setup.log"},
                               &choices, &error))
      << error;
  EXPECT_TRUE(choices.quiet);
  EXPECT_FALSE(choices.passive);
  // The value is split at the comma and the blank after it is dropped, so the second name is
  // Editor without a leading blank.
  EXPECT_EQ(choices.programs, (Words{"Viewer", "Editor"}));
  EXPECT_FALSE(choices.allPrograms);
  EXPECT_EQ(choices.folder, "C:\\Apps");
  EXPECT_TRUE(choices.offline && choices.noIcons && choices.forceRuntime && choices.noProxy);
  EXPECT_EQ(choices.logFile, "C:\\setup.log");
  EXPECT_TRUE(choices.Unattended());

  CommandLineChoices other;
  ASSERT_TRUE(ParseCommandLine({"/passive", "/programs=ALL", "/downloadonly", "/proxy=proxy.local:3128"}, &other,
                               &error))
      << error;
  // The value all is also recognized in capitals and sets a flag, so it is not taken for a program
  // of that name.
  EXPECT_TRUE(other.passive && other.allPrograms && other.downloadOnly);
  EXPECT_EQ(other.proxyHost, "proxy.local");
  // The port stays text after the split at the colon, although it must be a number from 1 to
  // 65535, as the refusals further down show.
  EXPECT_EQ(other.proxyPort, "3128");

  CommandLineChoices none;
  // An empty line is valid and leaves Unattended false, whereas /quiet above makes it true.
  EXPECT_TRUE(ParseCommandLine({}, &none, &error));
  EXPECT_FALSE(none.Unattended());
  CommandLineChoices help;
  EXPECT_TRUE(ParseCommandLine({"/?"}, &help, &error));
  EXPECT_TRUE(help.help);
  CommandLineChoices quietHelp;
  EXPECT_TRUE(ParseCommandLine({"/quiet", "/help"}, &quietHelp, &error));  // the usage needs no programs
}

const char kWaitForm[] = "The option /wait needs a number of seconds: /wait=SECONDS.";
// Shared by the five refusals below of a malformed /removeafterexit value.
const char kAfterExitForm[] = "The option /removeafterexit needs a process and a file: /removeafterexit=PID|FILE.";

// Without /uninstall, /quiet and /passive are refused unless programs are named. Beside it they
// are accepted, as is /log, because the section already says what to work on.
TEST(CommandLineTest, AnUninstallNeedsNoProgramsAndTakesTheRunOptions) {
  struct Case {
    Words words;
    bool quiet, passive;
    const char* log;
  } cases[] = {
      {{"/uninstall=Editor"}, false, false, ""},
      {{"/QUIET", "-Uninstall=Editor", "/log=C:\\u.log"}, true, false, "C:\\u.log"},
      {{"/uninstall=Editor", "/passive"}, false, true, ""},
  };
  for (const Case& c : cases) {
    CommandLineChoices choices;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.words, &choices, &error)) << error;
    EXPECT_EQ(choices.uninstall, "Editor");
    EXPECT_EQ(choices.quiet, c.quiet);
    EXPECT_EQ(choices.passive, c.passive);
    EXPECT_EQ(choices.logFile, c.log);
    // The section to remove is kept apart from the programs to install, so code that goes by the
    // programs finds none chosen.
    EXPECT_TRUE(choices.programs.empty() && !choices.allPrograms);
  }
  EXPECT_NE(CommandLineUsage().find("/uninstall=SECTION"), std::string::npos);
}

TEST(CommandLineTest, WaitTakesWholeSecondsAndDefaultsToTenMinutes) {
  struct Case {
    Words words;
    int32_t seconds;
  } cases[] = {
      {{"/quiet", "/programs=all"}, 600},
      {{"/quiet", "/programs=all", "/WAIT=0"}, 0},
      {{"/passive", "/programs=all", "/wait=999999"}, 999999},
      {{"/quiet", "/uninstall=Editor", "/wait=30"}, 30},
  };
  for (const Case& c : cases) {
    CommandLineChoices choices;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.words, &choices, &error)) << error;
    EXPECT_EQ(choices.waitSeconds, c.seconds) << c.words.back();
  }
  EXPECT_NE(CommandLineUsage().find("/wait=SECONDS"), std::string::npos);
  EXPECT_NE(CommandLineUsage().find("1618"), std::string::npos);
  EXPECT_NE(CommandLineUsage().find("3010"), std::string::npos);
}

TEST(CommandLineTest, AnUpdateChoosesItsOwnProgramsAndIsQuietUnlessPassive) {
  struct Case {
    Words words;
    bool quiet, passive;
    const char* folder;
  } cases[] = {
      {{"/update"}, true, false, ""},
      {{"-UPDATE", "/quiet", "/dir=D:\\Apps"}, true, false, "D:\\Apps"},
      {{"/update", "/passive", "/offline"}, false, true, ""},
  };
  for (const Case& c : cases) {
    CommandLineChoices choices;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.words, &choices, &error)) << error;
    EXPECT_TRUE(choices.update);
    EXPECT_EQ(choices.quiet, c.quiet);
    EXPECT_EQ(choices.passive, c.passive);
    EXPECT_EQ(choices.folder, c.folder);
    EXPECT_TRUE(choices.Unattended());
  }
  EXPECT_NE(CommandLineUsage().find("/update "), std::string::npos);
}

TEST(CommandLineTest, TheTemporaryCopysSwitchReadsBackFromItsQuotedWord) {
  // As a removal starts its temporary copy: one quoted word, spaces in the path.
  Words words = CommandLineWords("x.exe \"/removeafterexit=4294967295|C:\\Program Files\\B S\\DARovad.exe\"");
  CommandLineChoices choices;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(words, &choices, &error)) << error;
  // This is the largest 32-bit value, and one more is refused below. The bar ends the number;
  // Windows allows no bar in a file name, so the path cannot hold another.
  EXPECT_EQ(choices.afterExitProcess, 4294967295u);
  EXPECT_EQ(choices.afterExitFile, "C:\\Program Files\\B S\\DARovad.exe");
}

TEST(CommandLineTest, RefusesAWrongLineWithItsReason) {
  struct Case {
    Words words;
    const char* reason;
  } cases[] = {
      {{"/bogus"}, "\"/bogus\" is not an option of this setup."},
      {{"quiet"}, "\"quiet\" is not an option; options begin with \"/\"."},
      {{"/"}, "\"/\" is not an option; options begin with \"/\"."},
      {{"/quiet"}, "The option /quiet needs /programs=A,B or /programs=all."},
      {{"/passive", "/dir=C:\\x"}, "The option /passive needs /programs=A,B or /programs=all."},
      {{"/dir"}, "The option /dir needs a value after \"=\"."},
      {{"/log="}, "The option /log needs a value after \"=\"."},
      {{"/quiet=yes", "/programs=all"}, "The option /quiet takes no value."},
      {{"/programs=a,,b"}, "The option /programs names an empty program: /programs=A,B or /programs=all."},
      {{"/offline", "/downloadonly"}, "The options /offline and /downloadonly exclude each other."},
      {{"/quiet", "/passive", "/programs=all"}, "The options /quiet and /passive exclude each other."},
      {{"/proxy=h:80", "/noproxy"}, "The options /proxy and /noproxy exclude each other."},
      {{"/proxy=host"}, "The option /proxy needs a host and a port: /proxy=HOST:PORT."},
      {{"/proxy=:80"}, "The option /proxy needs a host and a port: /proxy=HOST:PORT."},
      {{"/proxy=h:0"}, "The option /proxy needs a host and a port: /proxy=HOST:PORT."},
      {{"/proxy=h:65536"}, "The option /proxy needs a host and a port: /proxy=HOST:PORT."},
      {{"/proxy=h:8x"}, "The option /proxy needs a host and a port: /proxy=HOST:PORT."},
      {{"/log=a", "/LOG=b"}, "The option /log is given twice."},
      {{"/?", "/help"}, "The option /help is given twice."},
      {{"/uninstall"}, "The option /uninstall needs a value after \"=\"."},
      {{"/uninstall=Editor", "/programs=all"}, "The option /uninstall cannot be given with /programs."},
      {{"/quiet", "/uninstall=Editor", "/dir=C:\\x"}, "The option /uninstall cannot be given with /dir."},
      {{"/uninstall=Editor", "/offline"}, "The option /uninstall cannot be given with /offline."},
      {{"/uninstall=Editor", "/noproxy"}, "The option /uninstall cannot be given with /noproxy."},
      {{"/uninstall=Editor", "/forceruntime"}, "The option /uninstall cannot be given with /forceruntime."},
      {{"/uninstall=a", "/uninstall=b"}, "The option /uninstall is given twice."},
      {{"/uninstall=Editor", "/update"}, "The option /uninstall cannot be given with /update."},
      {{"/update", "/programs=all"}, "The option /update chooses the programs itself; leave out /programs."},
      {{"/update", "/programs=Editor"}, "The option /update chooses the programs itself; leave out /programs."},
      {{"/update", "/quiet", "/passive"}, "The options /quiet and /passive exclude each other."},
      {{"/update=yes"}, "The option /update takes no value."},
      {{"/removeafterexit=12|C:\\a.exe", "/quiet"}, "The option /removeafterexit is given alone."},
      {{"/removeafterexit=C:\\a.exe"}, kAfterExitForm},
      {{"/removeafterexit=12|"}, kAfterExitForm},
      {{"/removeafterexit=0|C:\\a.exe"}, kAfterExitForm},
      {{"/removeafterexit=4294967296|C:\\a.exe"}, kAfterExitForm},
      {{"/removeafterexit=1x|C:\\a.exe"}, kAfterExitForm},
      {{"/wait"}, "The option /wait needs a value after \"=\"."},
      {{"/wait=-1"}, kWaitForm},
      {{"/wait=1.5"}, kWaitForm},
      {{"/wait=10s"}, kWaitForm},
      {{"/wait=1000000"}, kWaitForm},
      {{"/wait=1", "/wait=2"}, "The option /wait is given twice."},
  };
  for (const Case& c : cases) {
    CommandLineChoices choices;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.words, &choices, &error)) << c.reason;
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
