// download_plan_test.cpp: drawing up the download plan from catalogues written for each case: groups and single entries, the URL key, the version check, defaults, huge counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_helpers.h"
#include "platform/file_system.h"
#include "support/test_files.h"
#include "support/test_world.h"
#include "wizard/download_plan.h"

using std::string;
using std::vector;

namespace {

// One plan entry as four texts, for comparing whole plans.
struct Entry {
  // In the order of the braces in the expected plans below, which fill these fields by position.
  string url, localName, installSpec, setValue;
  bool operator==(const Entry& o) const {
    return url == o.url && localName == o.localName && installSpec == o.installSpec && setValue == o.setValue;
  }
};

// GoogleTest finds this operator for its failure messages, which then show the entries as text and
// not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.url << ", " << e.localName << ", " << e.installSpec << ", " << e.setValue << "}";
}

// The plan keeps parallel lists, so one index must fit all four. Joining them here lets a single
// comparison catch a field that has slipped to another entry.
vector<Entry> Entries(const DownloadPlan& plan) {
  vector<Entry> entries;
  for (int32_t m = 0; m < plan.Length(); ++m)
    entries.push_back({plan.Url[m], plan.LocalName[m], plan.InstallSpec[m], plan.SetValue[m]});
  return entries;
}

// Each call writes to a folder of its own, so catalogues do not mix. The file owner ends with the
// function, before the caller has the plan read the file.
string WriteCatalogue(const string& text) {
  string path = FreshTestFolder() + "programlist.ini";
  FileOwner file(OpenFileHandle(path, kCreateTruncated, kShareReadWrite));
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(file.IsOpen() && WriteFileAt(file.get(), 0, text.data(), static_cast<int32_t>(text.size())));
  return path;
}

// The version check is off by default, so the plan follows from the catalogue text alone and not
// from files on disk.
vector<Entry> PlanOf(const string& catalogue, const vector<int32_t>& programs, bool noVersionCheck = true) {
  return Entries(DrawUpDownloadPlan(WriteCatalogue(catalogue), programs, noVersionCheck));
}

// The numbers passed to PlanOf pick the Program keys: 0 is Editor, whose files are listed in
// [Editor]. The text ends in a line break so that a section can be appended directly.
const char* const kMain = "[Main]\r\nCount=3\r\nHost=http://pub.test\r\nProgram0=Editor\r\nProgram1=Viewer\r\nProgram2=Tools\r\n";

// The text before the first "|" is the path and the rest, further bars included, is the install
// specification. Without a bar the specification is $(AppPath). An entry whose text names a
// section with a count, like Common, stands for that group's files.
TEST(DownloadPlanTest, GroupsAndSingleEntriesInOrderWithTheFirstEntryForAUrlWinning) {
  string catalogue = string(kMain) +
                     "[Editor]\r\nRuntimeCount=2\r\n"
                     "File0=/rt/single.zip|$(WinSysPath)|yes||yes\r\nFile0RealName=local/single.zip\r\n"
                     "File0SetValue=HKEY_CURRENT_USER\\X\\Y|1\r\n"
                     "File1=Common\r\n"
                     "[Common]\r\nCount=2\r\n"
                     "File0=/rt/common.zip\r\nFile0SetValue=first\r\n"
                     "File1=/rt/shared.zip|$(AppPath)sub\r\nFile1RealName=/mine.zip\r\n"
                     // Viewer names the group again and the same file once more, with other fields.
                     "[Viewer]\r\nRuntimeCount=3\r\nFile0=Common\r\n"
                     "File1=/rt/common.zip|elsewhere\r\nFile1RealName=other.zip\r\nFile1SetValue=second\r\n"
                     "File2=/rt/viewer.zip|\r\n";
  // Seven entries are walked and four remain. A repeated URL is dropped with its own fields, so
  // common.zip keeps "first" and $(AppPath) and takes nothing from Viewer's File1.
  vector<Entry> expected = {
      {"http://pub.test/rt/single.zip", "local/single.zip", "$(WinSysPath)|yes||yes", "HKEY_CURRENT_USER\\X\\Y|1"},
      {"http://pub.test/rt/common.zip", "/rt/common.zip", "$(AppPath)", "first"},
      {"http://pub.test/rt/shared.zip", "/mine.zip", "$(AppPath)sub", ""},
      // "x|" has an empty install specification.
      {"http://pub.test/rt/viewer.zip", "/rt/viewer.zip", "", ""},
  };
  EXPECT_EQ(expected, PlanOf(catalogue, {0, 1}));
  // The order of the programs is the order of the plan.
  vector<Entry> viewerFirst = {
      {"http://pub.test/rt/common.zip", "/rt/common.zip", "$(AppPath)", "first"},
      {"http://pub.test/rt/shared.zip", "/mine.zip", "$(AppPath)sub", ""},
      {"http://pub.test/rt/viewer.zip", "/rt/viewer.zip", "", ""},
      {"http://pub.test/rt/single.zip", "local/single.zip", "$(WinSysPath)|yes||yes", "HKEY_CURRENT_USER\\X\\Y|1"},
  };
  // Viewer now brings in Common's files, and Editor adds just single.zip at the end. common.zip
  // still has "first", because the group is Viewer's File0 and comes before its own File1.
  EXPECT_EQ(viewerFirst, PlanOf(catalogue, {1, 0}));
}

// File1 differs from File0 in the case of the host alone and is dropped, so the first spelling
// stays. A different case in the path, a port or a query each make another URL.
TEST(DownloadPlanTest, TheHostComparesWithoutLetterCaseThePathWithIt) {
  // An empty Host lets each entry name its own server.
  string catalogue =
      "[Main]\r\nCount=1\r\nProgram0=A\r\n"
      "[A]\r\nRuntimeCount=5\r\n"
      "File0=http://pub.test/rt/x.zip\r\n"
      "File1=http://PUB.Test/rt/x.zip|other\r\n"
      "File2=http://pub.test/RT/x.zip\r\n"
      "File3=http://pub.test:8080/rt/x.zip\r\n"
      "File4=http://pub.test/rt/x.zip?v=2\r\n";
  vector<string> urls;
  for (const Entry& e : PlanOf(catalogue, {0})) urls.push_back(e.url);
  EXPECT_EQ((vector<string>{"http://pub.test/rt/x.zip", "http://pub.test/RT/x.zip", "http://pub.test:8080/rt/x.zip",
                            "http://pub.test/rt/x.zip?v=2"}),
            urls);
}

TEST(DownloadPlanTest, TheVersionCheckLeavesOutCurrentFilesUnlessSwitchedOff) {
  // A component standing in its folder, with an install specification too short for a date and
  // version test, is current; a missing one or one without DllName is always fetched.
  string folder = FreshTestFolder();
  // The temporary owner closes the handle at once and leaves an empty file. That is enough,
  // because with this short specification the file's presence decides.
  FileOwner(OpenFileHandle(folder + "comp.dll", kCreateTruncated, kShareReadWrite));
  string catalogue = string(kMain) + "[Editor]\r\nRuntimeCount=1\r\nFile0=Common\r\n" +
                     "[Common]\r\nCount=3\r\n"
                     "File0=/rt/current.zip|" + folder + "\r\nFile0DllName=comp.dll\r\n"
                     "File1=/rt/missing.zip|" + folder + "\r\nFile1DllName=gone.dll\r\n"
                     "File2=/rt/unnamed.zip|" + folder + "\r\n"
                     // The same URL with a DllName that is missing: needed after all, with its own fields.
                     "[Viewer]\r\nRuntimeCount=1\r\nFile0=/rt/current.zip|" + folder + "x\\\r\nFile0DllName=comp.dll\r\n";
  struct Case {
    bool noVersionCheck;
    vector<string> urls;
    // Tells which of the two entries for current.zip was taken, as the URL alone does not.
    string currentSpec;
  };
  // With the check on, Common's entry for current.zip is left out and does not claim its URL.
  // Viewer's entry, which looks for comp.dll in the absent folder "x", can then take it, so the
  // URL moves to the end with the other specification. Claiming the URL before the check would
  // lose a file that is needed.
  const Case cases[] = {
      {true, {"/rt/current.zip", "/rt/missing.zip", "/rt/unnamed.zip"}, folder},
      {false, {"/rt/missing.zip", "/rt/unnamed.zip", "/rt/current.zip"}, folder + "x\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noVersionCheck);
    vector<Entry> plan = PlanOf(catalogue, {0, 1}, c.noVersionCheck);
    vector<string> urls;
    for (const Entry& e : plan) urls.push_back(e.url.substr(string("http://pub.test").size()));
    EXPECT_EQ(c.urls, urls);
    for (const Entry& e : plan)
      if (e.url == "http://pub.test/rt/current.zip") EXPECT_EQ(c.currentSpec, e.installSpec);
  }
}

TEST(DownloadPlanTest, DefaultsOfGroupsAndEntries) {
  struct Case {
    const char* name;
    const char* sections;  // after [Main], program Editor
    vector<Entry> plan;
  };
  // Zero and negative counts part ways here: Count=0 makes the name an ordinary entry, while
  // Count=-1 leaves it a group, one without files.
  const Case cases[] = {
      {"a group with Count=0 is a single entry named by the group",
       "[Editor]\r\nRuntimeCount=1\r\nFile0=Empty\r\nFile0RealName=e.zip\r\n[Empty]\r\nCount=0\r\nFile0=/in.zip\r\n",
       {{"http://pub.testEmpty", "e.zip", "$(AppPath)", ""}}},
      {"a group entry without its key is \"0\"",
       "[Editor]\r\nRuntimeCount=1\r\nFile0=G\r\n[G]\r\nCount=1\r\nFile0RealName=r.zip\r\nFile0SetValue=s\r\n",
       {{"http://pub.test0", "r.zip", "$(AppPath)", "s"}}},
      {"a group's RealName defaults to its entry's path",
       "[Editor]\r\nRuntimeCount=1\r\nFile0=g\r\n[G]\r\nCount= 1\r\nFile0=/p.zip|a|b\r\n",
       {{"http://pub.test/p.zip", "/p.zip", "a|b", ""}}},
      {"RuntimeCount absent, or not a number", "[Editor]\r\nFile0=/a.zip\r\n[Viewer]\r\nRuntimeCount=x\r\nFile0=/b.zip\r\n", {}},
      {"a negative group count gives nothing",
       "[Editor]\r\nRuntimeCount=1\r\nFile0=G\r\n[G]\r\nCount=-1\r\nFile0=/a.zip\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.plan, PlanOf(string(kMain) + c.sections, {0}));
  }
}

// The counts are far too large to step through entry by entry, and 2147483647 is the largest
// int32_t, so a counter that goes one past it would overflow. The plan has to come from the keys
// that are present.
TEST(DownloadPlanTest, HugeCountsWalkOnlyTheEntriesTheCatalogueHolds) {
  // Absent entries read alike: of a group's, the first stands for all ("0"); of a
  // program's, the first names the section without a name, which gives the Host alone.
  string catalogue = string(kMain) +
                     "[Editor]\r\nRuntimeCount=2000000000\r\nFile0=G\r\nFile7=/seven.zip\r\n"
                     "[G]\r\nCount=2147483647\r\nFile0=/a.zip\r\nFile1999999999=/far.zip\r\nFile01=/not-one.zip\r\n";
  // In G, File0 gives a.zip, the absent File1 gives "0", and File1999999999 lies below the count
  // and gives far.zip. File01 is not taken for File1. Editor's own absent File1 then gives the
  // bare Host, and File7 follows. Naming program 0 twice adds nothing, since its URLs are already
  // in the plan.
  vector<string> urls;
  for (const Entry& e : PlanOf(catalogue, {0, 0})) urls.push_back(e.url);
  EXPECT_EQ((vector<string>{"http://pub.test/a.zip", "http://pub.test0", "http://pub.test/far.zip", "http://pub.test",
                            "http://pub.test/seven.zip"}),
            urls);
}

// The same path is rewritten between two calls, so a catalogue remembered from the first call
// would show as a missing second.zip.
TEST(DownloadPlanTest, EachPlanReadsTheCatalogueAsItIsWhenDrawn) {
  string path = WriteCatalogue(string(kMain) + "[Editor]\r\nRuntimeCount=1\r\nFile0=/first.zip\r\n");
  EXPECT_EQ(1, DrawUpDownloadPlan(path, {0}, true).Length());
  PlantFile(path, string(kMain) + "[Editor]\r\nRuntimeCount=2\r\nFile0=/first.zip\r\nFile1=/second.zip\r\n");
  DownloadPlan plan = DrawUpDownloadPlan(path, {0}, true);
  EXPECT_EQ((vector<string>{"http://pub.test/first.zip", "http://pub.test/second.zip"}), plan.Url);
}

// A catalogue that cannot be read gives no error, just a plan of length 0, so a caller cannot tell
// it from a catalogue that lists no files. The last line passes a folder in place of a file.
TEST(DownloadPlanTest, AnUnreadableCatalogueGivesAnEmptyPlan) {
  EXPECT_EQ(0, DrawUpDownloadPlan(FreshTestFolder() + "none.ini", {0, 1}, true).Length());
  EXPECT_EQ(0, DrawUpDownloadPlan("", {0}, false).Length());
  EXPECT_EQ(0, DrawUpDownloadPlan(FreshTestFolder(), {0}, true).Length());
}

}  // namespace
