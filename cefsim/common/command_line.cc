// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Switches are parsed as Chromium does: "--name", "--name=value" (and "-name";
// on Windows also "/name"), "--" ends switch parsing and stays in argv as an
// argument. Appended switches go before the first argument; a switch appended
// twice appears twice in argv and once, with the last value, in the map.
// CEF lowercases switch names (ASCII) on every platform, when they are stored
// and when they are asked for; values keep their case. As in CEF,
// InitFromString works only on Windows and InitFromArgv only elsewhere.
#include "cefsim/common/command_line_impl.h"

#include "cefsim/common/utf.h"

namespace cefsim {
namespace internal {
namespace {

using String = CefString::string_type;

// Keeps a command line in two forms that have to agree: argv_, the ordered strings, and switches_,
// a map from switch name to value. argv_ has at least one element, the program, and begin_args_ is
// the index where the switches end and the arguments start. Both Init methods end in
// InitFromArguments, which clears the state and feeds the strings to AppendSwitchesAndArguments;
// parsed and appended switches alike are then stored by AppendSwitchNative. Methods that change
// the command line do nothing once read_only_ is set.
const char16 kSwitchTerminator[] = {'-', '-', 0};

// The double dash is tested first, as the single-dash test would match it too: "--x" gives 2, "-x"
// gives 1 and "x" gives 0.
size_t SwitchPrefixLength(const String& text) {
  if (text.size() >= 2 && text[0] == '-' && text[1] == '-')
    return 2;
  if (!text.empty() && text[0] == '-')
    return 1;
#if defined(_WIN32)
  if (!text.empty() && text[0] == '/')
    return 1;
#endif
  return 0;
}

bool IsSwitch(const String& text, String* switch_with_prefix, String* value) {
  switch_with_prefix->clear();
  value->clear();
  size_t prefix_length = SwitchPrefixLength(text);
  // A prefix with nothing behind it, such as a lone "-", is an argument.
  if (prefix_length == 0 || prefix_length == text.size())
    return false;
  // Only the first "=" splits: "--name=a=b" gives "--name" and "a=b". Without one, npos makes
  // substr take the whole text and the value stays empty.
  size_t equals = text.find('=');
  *switch_with_prefix = text.substr(0, equals);
  if (equals != String::npos)
    *value = text.substr(equals + 1);
  return true;
}

bool IsSpace(char16 c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
         c == '\f';
}

String Trim(const String& text) {
  size_t first = 0;
  while (first < text.size() && IsSpace(text[first]))
    ++first;
  size_t last = text.size();
  // Stopping at first keeps the length from going negative when the text is all spaces, which
  // gives an empty string.
  while (last > first && IsSpace(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

// Touches only A to Z, so the result does not depend on the locale. A prefix is neither changed
// nor removed.
String SwitchKey(const String& name) {
  String key = name;
  for (char16& c : key) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char16>(c - 'A' + 'a');
  }
  return key;
}

#if defined(_WIN32)
// Quotes an argument so that CommandLineToArgvW gives it back unchanged.
String QuoteForWindows(const String& arg) {
  // An empty argument must be quoted too, or it would vanish between two spaces.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == String::npos)
    return arg;
  String out = L"\"";
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i] == '\\') {
      size_t end = i;
      while (end < arg.size() && arg[end] == '\\')
        ++end;
      // Backslashes are special only before a quote, and the closing quote added below counts as
      // one. A run before either is doubled, others stay as they are. So a backslash and a quote
      // inside the argument come out as three backslashes and a quote: two for the first, one to
      // escape the second.
      size_t count = end - i;
      if (end == arg.size() || arg[end] == '"')
        count *= 2;
      out.append(count, '\\');
      // The loop's own increment then moves to the first character after the run.
      i = end - 1;
    } else if (arg[i] == '"') {
      out += L"\\\"";
    } else {
      out.push_back(arg[i]);
    }
  }
  out.push_back('"');
  return out;
}
#endif

}  // namespace

// Undoes the quoting of QuoteForWindows for the arguments. The result has at least one element,
// since the program is added even when the input is empty.
std::vector<String> SplitWindowsCommandLine(const String& command_line) {
  std::vector<String> result;
  size_t i = 0;
  const size_t n = command_line.size();
  // The program name: quotes group, backslashes are literal.
  String program;
  bool in_quotes = false;
  for (; i < n; ++i) {
    char16 c = command_line[i];
    if (c == '"') {
      in_quotes = !in_quotes;
    } else if (!in_quotes && (c == ' ' || c == '\t')) {
      break;
    } else {
      program.push_back(c);
    }
  }
  result.push_back(program);
  while (true) {
    while (i < n && (command_line[i] == ' ' || command_line[i] == '\t'))
      ++i;
    if (i >= n)
      break;
    String arg;
    in_quotes = false;
    while (i < n) {
      char16 c = command_line[i];
      if (c == '\\') {
        size_t end = i;
        while (end < n && command_line[end] == '\\')
          ++end;
        // Before a quote, each pair of backslashes stands for one, and an odd one left over makes
        // the quote literal: three and a quote give one backslash and a quote character. With an
        // even count the index stops at the quote, so the next round treats it as a delimiter.
        size_t count = end - i;
        if (end < n && command_line[end] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg.push_back('"');
            i = end + 1;
          } else {
            i = end;
          }
        } else {
          arg.append(count, '\\');
          i = end;
        }
      } else if (c == '"') {
        // Inside quotes, a doubled quote is one literal quote and the quoted part goes on.
        if (in_quotes && i + 1 < n && command_line[i + 1] == '"') {
          arg.push_back('"');
          i += 2;
        } else {
          in_quotes = !in_quotes;
          ++i;
        }
      } else if (!in_quotes && (c == ' ' || c == '\t')) {
        break;
      } else {
        arg.push_back(c);
        ++i;
      }
    }
    // Added even when empty, so a pair of quotes alone gives an empty argument.
    result.push_back(arg);
  }
  return result;
}

// Starts with an empty program, so argv_[0] can be read before any Init call.
CommandLineImpl::CommandLineImpl() : argv_(1), begin_args_(1) {}

bool CommandLineImpl::IsValid() {
  return true;
}

bool CommandLineImpl::IsReadOnly() {
  return read_only_;
}

CefRefPtr<CefCommandLine> CommandLineImpl::Copy() {
  // read_only_ is not carried over; the copy keeps the value its constructor gave it.
  CefRefPtr<CommandLineImpl> copy = new CommandLineImpl();
  copy->argv_ = argv_;
  copy->begin_args_ = begin_args_;
  copy->switches_ = switches_;
  return copy;
}

void CommandLineImpl::InitFromArgv(int argc, const char* const* argv) {
#if defined(_WIN32)
  (void)argc;
  (void)argv;
#else
  if (read_only_)
    return;
  std::vector<String> arguments;
  for (int i = 0; i < argc && argv; ++i) {
    String unit_string;
    const char* arg = argv[i] ? argv[i] : "";
    Utf8ToUtf16(arg, std::char_traits<char>::length(arg), &unit_string);
    arguments.push_back(unit_string);
  }
  InitFromArguments(arguments);
#endif
}

void CommandLineImpl::InitFromString(const CefString& command_line) {
#if defined(_WIN32)
  if (read_only_)
    return;
  // Trimmed before the split, since a leading space would end the program name at once and leave
  // it empty.
  InitFromArguments(SplitWindowsCommandLine(Trim(command_line.c_str())));
#else
  (void)command_line;
#endif
}

void CommandLineImpl::InitFromArguments(const std::vector<String>& arguments) {
  // The old state is dropped before the check for an empty list, so initializing from no arguments
  // also resets the program.
  argv_.assign(1, String());
  begin_args_ = 1;
  switches_.clear();
  if (arguments.empty())
    return;
  // The first string is the program even if it begins with a dash; parsing starts at index 1.
  argv_[0] = Trim(arguments[0]);
  AppendSwitchesAndArguments(arguments, 1);
}

// The program stays.
void CommandLineImpl::Reset() {
  if (read_only_)
    return;
  argv_.resize(1);
  begin_args_ = 1;
  switches_.clear();
}

void CommandLineImpl::GetArgv(std::vector<CefString>& argv) {
  // Adds to the caller's vector without clearing it; GetArguments does the same.
  for (const String& arg : argv_)
    argv.push_back(CefString(arg));
}

CefString CommandLineImpl::GetCommandLineString() {
  String result;
  for (size_t i = 0; i < argv_.size(); ++i) {
    if (i > 0)
      result.push_back(' ');
#if defined(_WIN32)
    result += QuoteForWindows(argv_[i]);
#else
    result += argv_[i];
#endif
  }
  return CefString(result);
}

CefString CommandLineImpl::GetProgram() {
  return CefString(argv_[0]);
}

void CommandLineImpl::SetProgram(const CefString& program) {
  if (read_only_)
    return;
  argv_[0] = Trim(program.c_str());
}

bool CommandLineImpl::HasSwitches() {
  return !switches_.empty();
}

bool CommandLineImpl::HasSwitch(const CefString& name) {
  // Names are stored without their prefix and SwitchKey does not strip one, so callers ask for
  // "name" and not "--name".
  return switches_.count(SwitchKey(name.c_str())) > 0;
}

CefString CommandLineImpl::GetSwitchValue(const CefString& name) {
  auto it = switches_.find(SwitchKey(name.c_str()));
  // A missing switch and one without a value both give an empty string; HasSwitch tells them
  // apart.
  return it == switches_.end() ? CefString() : CefString(it->second);
}

void CommandLineImpl::GetSwitches(SwitchMap& switches) {
  for (const auto& entry : switches_)
    switches[CefString(entry.first)] = CefString(entry.second);
}

void CommandLineImpl::AppendSwitch(const CefString& name) {
  AppendSwitchWithValue(name, CefString());
}

void CommandLineImpl::AppendSwitchWithValue(const CefString& name,
                                            const CefString& value) {
  if (read_only_ || name.empty())
    return;
  AppendSwitchNative(name.c_str(), value.c_str());
}

bool CommandLineImpl::HasArguments() {
  // Goes through Arguments, so a command line whose only argument is the terminator counts as
  // having none.
  return !Arguments().empty();
}

void CommandLineImpl::GetArguments(ArgumentList& arguments) {
  for (const String& arg : Arguments())
    arguments.push_back(CefString(arg));
}

void CommandLineImpl::AppendArgument(const CefString& argument) {
  if (read_only_)
    return;
  // Stored as given, with no trimming or parsing: text that looks like a switch stays an argument
  // here.
  argv_.push_back(argument.c_str());
}

void CommandLineImpl::PrependWrapper(const CefString& wrapper) {
  if (read_only_)
    return;
  // Splits at spaces only, and a run of spaces makes no empty part. Quotes have no special
  // meaning.
  std::vector<String> parts;
  String part;
  for (char16 c : String(wrapper.c_str())) {
    if (c == ' ') {
      if (!part.empty())
        parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty())
    parts.push_back(part);
  argv_.insert(argv_.begin(), parts.begin(), parts.end());
  // Keeps the boundary on the same element after the shift: a two-part wrapper moves it from 1 to
  // 3. The wrapper's first part is now argv_[0], so GetProgram returns it.
  begin_args_ += parts.size();
}

void CommandLineImpl::AppendSwitchesAndArguments(
    const std::vector<String>& arguments,
    size_t first) {
  bool parse_switches = true;
  for (size_t i = first; i < arguments.size(); ++i) {
    String arg = Trim(arguments[i]);
    // Once false it stays false, so the terminator and all that follows are arguments. From "--a x
    // -- --b", only a becomes a switch; x, the terminator and "--b" go to the end of argv_.
    parse_switches = parse_switches && arg != kSwitchTerminator;
    String switch_with_prefix;
    String value;
    if (parse_switches && IsSwitch(arg, &switch_with_prefix, &value))
      AppendSwitchNative(switch_with_prefix, value);
    else
      argv_.push_back(arg);
  }
}

void CommandLineImpl::AppendSwitchNative(const String& switch_with_prefix,
                                         const String& value) {
  // Lowercased with its prefix still on, as argv_ keeps the prefix and the map does not: "-Name"
  // is "-name" in argv_ and "name" in the map.
  String key = SwitchKey(switch_with_prefix);
  size_t prefix_length = SwitchPrefixLength(key);
  switches_[key.substr(prefix_length)] = value;
  String combined = key;
  // A name given without a prefix, as AppendSwitch callers may do, gets "--"; the terminator's
  // text serves as that prefix.
  if (prefix_length == 0)
    combined.insert(0, kSwitchTerminator);
  if (!value.empty()) {
    combined.push_back('=');
    combined += value;
  }
  // Inserted at the end of the switches, ahead of the arguments. With program, "--a", "x" and a
  // boundary of 2, adding b gives program, "--a", "--b", "x" and a boundary of 3. Without the
  // increment, the new switch would be returned as an argument.
  argv_.insert(argv_.begin() + begin_args_, combined);
  ++begin_args_;
}

// Everything after the switches, less the first "--".
std::vector<String> CommandLineImpl::Arguments() const {
  std::vector<String> args(argv_.begin() + begin_args_, argv_.end());
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it == kSwitchTerminator) {
      // The loop must end here, as erase invalidates the iterator. It also keeps later
      // terminators: x, "--", y, "--" becomes x, y, "--". args is a copy, so argv_ still holds
      // them all.
      args.erase(it);
      break;
    }
  }
  return args;
}

}  // namespace internal
}  // namespace cefsim
