// run_log_test.cpp: the run's log holds one timed line per event and never gets in the run's way.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "files/run_log.h"
#include "platform/file_system.h"
#include "support/test_world.h"

namespace {

TEST(RunLogTest, WritesOneTimedLinePerEvent) {
  std::string path = FreshTestFolder() + "\\setup.log";
  LogEvent("before any log is open");  // goes nowhere
  ASSERT_TRUE(OpenRunLog(path));
  EXPECT_TRUE(RunLogOpen());
  LogEvent("Catalogue http://127.0.0.1/programlist.ini: 200");
  LogEvent("Box \"Could not connect\r\nRetry?\": Retry");
  CloseRunLog();
  EXPECT_FALSE(RunLogOpen());
  LogEvent("after the end");  // goes nowhere

  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, &text));
  const std::string stamp = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  ";
  EXPECT_TRUE(std::regex_match(text, std::regex(stamp + "Catalogue http://127\\.0\\.0\\.1/programlist\\.ini: 200\r\n" +
                                                stamp + "Box \"Could not connect / Retry\\?\": Retry\r\n")))
      << text;

  // A second run's log starts empty.
  ASSERT_TRUE(OpenRunLog(path));
  CloseRunLog();
  ASSERT_TRUE(ReadWholeFile(path, &text));
  EXPECT_EQ(text, "");
}

TEST(RunLogTest, AFileThatCannotBeMadeIsRefused) {
  EXPECT_FALSE(OpenRunLog(FreshTestFolder() + "\\missing folder\\setup.log"));
  EXPECT_FALSE(RunLogOpen());
  LogEvent("nowhere");
}

}  // namespace
