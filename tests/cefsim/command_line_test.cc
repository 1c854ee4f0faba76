// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "include/cef_command_line.h"
#include "tests/cefsim/test_app.h"

namespace {

using cefsim_test::CefsimTest;

// The whole command line as CEF rebuilds it: program, switches, then arguments. Plain strings let
// a failure print readable lists and the tests compare with literals.
std::vector<std::string> Argv(CefRefPtr<CefCommandLine> command_line) {
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  std::vector<std::string> result;
  for (const CefString& arg : argv)
    result.push_back(arg.ToString());
  return result;
}

// Only what is neither the program nor a switch, in order.
std::vector<std::string> Arguments(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::ArgumentList arguments;
  command_line->GetArguments(arguments);
  std::vector<std::string> result;
  for (const CefString& arg : arguments)
    result.push_back(arg.ToString());
  return result;
}

// The pointers borrow from |argv|, which lives through the call. Callers pass temporary lists and
// read the result after these are gone, so InitFromArgv has to keep its own copies. The array has
// no null at its end; the count alone bounds it.
CefRefPtr<CefCommandLine> Parse(const std::vector<std::string>& argv) {
  std::vector<const char*> pointers;
  for (const std::string& arg : argv)
    pointers.push_back(arg.c_str());
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(static_cast<int>(pointers.size()),
                             pointers.data());
  return command_line;
}

// One input and the three views of it that must agree. |input| must not be empty, since its first
// entry is the expected program.
struct ParseCase {
  const char* name;
  std::vector<std::string> input;
  std::map<std::string, std::string> switches;
  std::vector<std::string> arguments;
  std::vector<std::string> argv;
};

// Names the case in test listings.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes the parameter interface separately because CefsimTest is already a test fixture;
// TestWithParam would bring in a second one.
class CommandLineParseTest : public CefsimTest,
                             public testing::WithParamInterface<ParseCase> {};

TEST_P(CommandLineParseTest, SplitsSwitchesAndArguments) {
  const ParseCase& c = GetParam();
  CefRefPtr<CefCommandLine> command_line = Parse(c.input);
  CefCommandLine::SwitchMap switches;
  command_line->GetSwitches(switches);
  std::map<std::string, std::string> got;
  // The map has one entry for each name, so repeated switches show here with a single value and
  // only |argv| has them all.
  for (const auto& entry : switches)
    got[entry.first.ToString()] = entry.second.ToString();
  EXPECT_EQ(c.switches, got);
  EXPECT_EQ(c.arguments, Arguments(command_line));
  EXPECT_EQ(c.argv, Argv(command_line));
  // The program is the first entry as it was given, never read as a switch.
  EXPECT_EQ(c.input.front(), command_line->GetProgram().ToString());
}

// The last column is where the rebuilt line may differ from the input. "--empty=" comes back as
// "--empty", since an empty value and no value are stored alike, while "-single" keeps its one
// dash. "file --x other" comes back as "--x file other". After "--" even "--y" is an argument, and
// a lone "-" is one too. With "--k=1 --k=2" the lookup gives 2, but both stay in the line.
INSTANTIATE_TEST_SUITE_P(
    Table,
    CommandLineParseTest,
    testing::Values(
        ParseCase{"switches",
                  {"prog", "--type=renderer", "--flag", "-single"},
                  {{"type", "renderer"}, {"flag", ""}, {"single", ""}},
                  {},
                  {"prog", "--type=renderer", "--flag", "-single"}},
        ParseCase{"value_with_equals",
                  {"prog", "--a=b=c", "--empty="},
                  {{"a", "b=c"}, {"empty", ""}},
                  {},
                  {"prog", "--a=b=c", "--empty"}},
        ParseCase{"switches_move_before_arguments",
                  {"prog", "file", "--x", "other"},
                  {{"x", ""}},
                  {"file", "other"},
                  {"prog", "--x", "file", "other"}},
        ParseCase{"terminator_ends_switches",
                  {"prog", "--x", "--", "--y", "-"},
                  {{"x", ""}},
                  {"--y", "-"},
                  {"prog", "--x", "--", "--y", "-"}},
        ParseCase{"last_value_wins",
                  {"prog", "--k=1", "--k=2"},
                  {{"k", "2"}},
                  {},
                  {"prog", "--k=1", "--k=2"}},
        // CEF lowercases switch names on every platform; values and
        // arguments keep their case.
        ParseCase{"names_lowercased",
                  {"prog", "--Type=Renderer", "-FLAG", "File.TXT"},
                  {{"type", "Renderer"}, {"flag", ""}},
                  {"File.TXT"},
                  {"prog", "--type=Renderer", "-flag", "File.TXT"}},
        ParseCase{"case_variants_are_one_switch",
                  {"prog", "--Lang=en", "--LANG=fr"},
                  {{"lang", "fr"}},
                  {},
                  {"prog", "--lang=en", "--lang=fr"}}),
    [](const testing::TestParamInfo<ParseCase>& info) {
      // Becomes the end of the test's name, so the names in the table must be unique and hold only
      // letters, digits and underscores.
      return std::string(info.param.name);
    });

using CommandLineTest = CefsimTest;

TEST_F(CommandLineTest, AppendSwitchAppendsEvenWhenPresent) {
  CefRefPtr<CefCommandLine> command_line =
      Parse({"prog", "--allow-file-access-from-files", "page.html"});
  // The new switches go after those already there but before page.html, so they still count as
  // switches when the line is parsed again.
  command_line->AppendSwitch("allow-file-access-from-files");
  command_line->AppendSwitchWithValue("lang", "fr");
  EXPECT_EQ((std::vector<std::string>{"prog", "--allow-file-access-from-files",
                                      "--allow-file-access-from-files",
                                      "--lang=fr", "page.html"}),
            Argv(command_line));
  EXPECT_TRUE(command_line->HasSwitch("allow-file-access-from-files"));
  EXPECT_EQ("fr", command_line->GetSwitchValue("lang").ToString());
  // The same entries joined by single spaces; none of them holds a character that needs quotes.
  EXPECT_EQ(
      "prog --allow-file-access-from-files --allow-file-access-from-files "
      "--lang=fr page.html",
      command_line->GetCommandLineString().ToString());
}

TEST_F(CommandLineTest, SwitchNamesAreLowercasedWhenStoredAndAskedFor) {
  CefRefPtr<CefCommandLine> command_line = Parse({"prog", "--Mixed=V"});
  command_line->AppendSwitch("Allow-File-Access-From-Files");
  // Dashes in the given name are taken off before it is stored: the result is "--lang=Fr", not
  // "----lang=Fr". The value keeps its capital.
  command_line->AppendSwitchWithValue("--LANG", "Fr");
  for (const char* name : {"mixed", "MIXED", "Mixed"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(command_line->HasSwitch(name));
    EXPECT_EQ("V", command_line->GetSwitchValue(name).ToString());
  }
  EXPECT_TRUE(command_line->HasSwitch("allow-file-access-from-files"));
  EXPECT_TRUE(command_line->HasSwitch("ALLOW-file-access-from-files"));
  EXPECT_EQ("Fr", command_line->GetSwitchValue("Lang").ToString());
  CefCommandLine::SwitchMap switches;
  command_line->GetSwitches(switches);
  std::vector<std::string> names;
  for (const auto& entry : switches)
    names.push_back(entry.first.ToString());
  // The map is sorted by name, whereas the argv below keeps the order in which the switches were
  // added.
  EXPECT_EQ((std::vector<std::string>{"allow-file-access-from-files", "lang",
                                      "mixed"}),
            names);
  EXPECT_EQ(
      (std::vector<std::string>{"prog", "--mixed=V",
                                "--allow-file-access-from-files", "--lang=Fr"}),
      Argv(command_line));
}

TEST_F(CommandLineTest, ResetKeepsTheProgramOnly) {
  CefRefPtr<CefCommandLine> command_line =
      Parse({"/opt/app/prog", "--type=renderer", "page.html"});
  // Adds to what was parsed, so that the reset has to clear both parsed and appended entries.
  command_line->AppendArgument("more");
  command_line->Reset();
  EXPECT_EQ("/opt/app/prog", command_line->GetProgram().ToString());
  EXPECT_FALSE(command_line->HasSwitches());
  EXPECT_FALSE(command_line->HasSwitch("type"));
  EXPECT_FALSE(command_line->HasArguments());
  EXPECT_EQ((std::vector<std::string>{"/opt/app/prog"}), Argv(command_line));
  // The object stays usable after a reset, and new switches go right behind the program with
  // nothing left of the old ones.
  command_line->AppendSwitch("after");
  EXPECT_EQ((std::vector<std::string>{"/opt/app/prog", "--after"}),
            Argv(command_line));
}

#if defined(_WIN32)
// Quotes group words and are dropped. Before a quote, backslashes count in pairs: the text has
// three and then a quote, so one pair gives one backslash and the third makes the quote literal,
// leaving c, backslash, quote, d.
TEST_F(CommandLineTest, InitFromStringSplitsAsWindowsDoes) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromString(
      "\"C:\\Program Files\\app.exe\" --type=renderer \"a b\" c\\\\\\\"d");
  EXPECT_EQ("C:\\Program Files\\app.exe",
            command_line->GetProgram().ToString());
  EXPECT_EQ("renderer", command_line->GetSwitchValue("type").ToString());
  EXPECT_EQ((std::vector<std::string>{"a b", "c\\\"d"}),
            Arguments(command_line));
}
#else
// CEF parses a command line string only on Windows.
TEST_F(CommandLineTest, InitFromStringDoesNothingOffWindows) {
  // Starts from a filled command line, so the checks can tell a call that does nothing from one
  // that clears or replaces the contents.
  CefRefPtr<CefCommandLine> command_line =
      Parse({"prog", "--kept", "argument"});
  command_line->InitFromString("other.exe --type=renderer x");
  EXPECT_EQ((std::vector<std::string>{"prog", "--kept", "argument"}),
            Argv(command_line));
  EXPECT_FALSE(command_line->HasSwitch("type"));
}
#endif

}  // namespace
