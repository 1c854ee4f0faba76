/*
 * Turns a thrown JavaScriptCore value into the exception and stack trace objects that CEF handlers
 * receive. MakeException reads the error's position properties and finds the matching line in the
 * script text, while StackTraceOf splits the error's stack text into frames. Both read properties
 * through helpers that swallow getter exceptions and check types, so odd thrown values yield
 * defaults rather than a failure. The resulting objects hold only text and numbers, and so stay
 * usable after the script world is gone.
 */
#include <string>
#include <vector>

#include "cefsim/ref_counted.h"
#include "jsc_strings.h"
#include "v8_exception_impl.h"

namespace cefsim {
namespace internal {
namespace {

using String = CefString::string_type;

class V8ExceptionImpl : public CefV8Exception, public LiveObject {
 public:
  V8ExceptionImpl(const CefString& message,
                  const CefString& source_line,
                  const CefString& resource_name,
                  int line_number,
                  int start_position,
                  int start_column)
      : message_(message),
        source_line_(source_line),
        resource_name_(resource_name),
        line_number_(line_number),
        start_position_(start_position),
        start_column_(start_column) {}

  CefString GetMessage() override { return message_; }
  CefString GetSourceLine() override { return source_line_; }
  CefString GetScriptResourceName() override { return resource_name_; }
  int GetLineNumber() override { return line_number_; }
  int GetStartPosition() override { return start_position_; }
  // Only a start is known, so the range covers one character: start 7 gives end 8.
  int GetEndPosition() override { return start_position_ + 1; }
  int GetStartColumn() override { return start_column_; }
  int GetEndColumn() override { return start_column_ + 1; }

 private:
  ~V8ExceptionImpl() override = default;

  const CefString message_;
  const CefString source_line_;
  const CefString resource_name_;
  const int line_number_;
  const int start_position_;
  const int start_column_;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8ExceptionImpl);
};

class V8StackFrameImpl : public CefV8StackFrame, public LiveObject {
 public:
  V8StackFrameImpl(const CefString& script_name,
                   const CefString& function_name,
                   int line_number,
                   int column)
      : script_name_(script_name),
        function_name_(function_name),
        line_number_(line_number),
        column_(column) {}

  // Nothing here refers to the script world, so a frame cannot become invalid.
  bool IsValid() override { return true; }
  CefString GetScriptName() override { return script_name_; }
  CefString GetFunctionName() override { return function_name_; }
  int GetLineNumber() override { return line_number_; }
  int GetColumn() override { return column_; }

 private:
  ~V8StackFrameImpl() override = default;

  const CefString script_name_;
  const CefString function_name_;
  const int line_number_;
  const int column_;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8StackFrameImpl);
};

class V8StackTraceImpl : public CefV8StackTrace, public LiveObject {
 public:
  explicit V8StackTraceImpl(std::vector<CefRefPtr<CefV8StackFrame>> frames)
      : frames_(std::move(frames)) {}

  bool IsValid() override { return true; }
  int GetFrameCount() override { return static_cast<int>(frames_.size()); }
  CefRefPtr<CefV8StackFrame> GetFrame(int index) override {
    // An index outside the trace gives null, which includes index 0 of an empty trace.
    if (index < 0 || index >= GetFrameCount())
      return nullptr;
    return frames_[index];
  }

 private:
  ~V8StackTraceImpl() override = default;

  const std::vector<CefRefPtr<CefV8StackFrame>> frames_;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8StackTraceImpl);
};

// A property of |object| read without letting a getter's exception escape.
JSValueRef ReadProperty(JSContextRef ctx,
                        JSObjectRef object,
                        const char* name) {
  ScopedJSString key(name);
  JSValueRef exception = nullptr;
  JSValueRef value = JSObjectGetProperty(ctx, object, key.get(), &exception);
  return exception ? nullptr : value;
}

// Zero stands for "not known". A missing property reads as undefined and fails the number check,
// as does a numeric string.
int ReadInt(JSContextRef ctx, JSObjectRef object, const char* name) {
  JSValueRef value = ReadProperty(ctx, object, name);
  if (!value || !JSValueIsNumber(ctx, value))
    return 0;
  return static_cast<int>(JSValueToNumber(ctx, value, nullptr));
}

// Accepts only real strings, so no toString of a script's object is run for these properties.
bool ReadString(JSContextRef ctx,
                JSObjectRef object,
                const char* name,
                CefString* text) {
  JSValueRef value = ReadProperty(ctx, object, name);
  if (!value || !JSValueIsString(ctx, value))
    return false;
  return ToCefString(ctx, value, text);
}

// Accepts decimal digits only and writes the number only on success, so a caller's default
// survives a failure.
bool ParseNumber(const String& text, int* number) {
  if (text.empty())
    return false;
  int result = 0;
  for (char16 c : text) {
    // The limit is tested before each digit is added, which keeps the result within int:
    // "1000000009" passes, since 100000000 is not over the limit, but "1000000010" is refused at
    // its last digit.
    if (c < '0' || c > '9' || result > 100000000)
      return false;
    result = result * 10 + (c - '0');
  }
  *number = result;
  return true;
}

// One line of JavaScriptCore's stack text: "name@url:line:column", where the
// name may be empty and the location may be "[native code]".
CefRefPtr<CefV8StackFrame> ParseStackLine(const String& text) {
  String function_name;
  String location = text;
  // A line with no "@" is taken as a location with an empty function name.
  size_t at = text.find('@');
  if (at != String::npos) {
    function_name = text.substr(0, at);
    location = text.substr(at + 1);
  }
  int line = 0;
  int column = 0;
  size_t last = location.rfind(':');
  if (last != String::npos && ParseNumber(location.substr(last + 1), &column)) {
    // At position 0 there is nothing to the left, and last - 1 would wrap round and search the
    // whole text again.
    size_t middle = last > 0 ? location.rfind(':', last - 1) : String::npos;
    if (middle != String::npos &&
        ParseNumber(location.substr(middle + 1, last - middle - 1), &line)) {
      location = location.substr(0, middle);
    } else {
      line = column;
      column = 0;
      location = location.substr(0, last);
    }
  }
  return new V8StackFrameImpl(CefString(location), CefString(function_name),
                              line, column);
}

}  // namespace

CefRefPtr<CefV8Exception> MakeException(JSContextRef ctx,
                                        JSValueRef exception,
                                        const CefString& code,
                                        const CefString& script_url,
                                        int start_line) {
  CefString text;
  if (!ToCefString(ctx, exception, &text))
    text = CefString(u"exception");
  String message = u"Uncaught ";
  message += text.c_str();

  int line = 0;
  int column = 0;
  CefString resource = script_url;
  // A thrown primitive such as a string carries no position, so line and column stay 0, the
  // resource stays the script's URL, and no source line is looked up.
  if (JSValueIsObject(ctx, exception)) {
    JSObjectRef object = JSValueToObject(ctx, exception, nullptr);
    line = ReadInt(ctx, object, "line");
    column = ReadInt(ctx, object, "column");
    CefString source_url;
    if (ReadString(ctx, object, "sourceURL", &source_url))
      resource = source_url;
  }
  // The error's column counts from 1 and the reported one from 0: column 5 becomes 4, and an
  // unknown column stays 0.
  const int start_column = column > 0 ? column - 1 : 0;

  // The line within |code| that threw, when the exception came from it.
  CefString source_line;
  int start_position = 0;
  const int first_line = start_line > 1 ? start_line : 1;
  // An error created in another script has a line number that refers to that script's text, so a
  // differing resource leaves the source line empty.
  if (line >= first_line && !code.empty() && resource == script_url) {
    const String source = code.c_str();
    size_t begin = 0;
    for (int i = first_line; i < line && begin != String::npos; ++i) {
      begin = source.find('\n', begin);
      if (begin != String::npos)
        ++begin;
    }
    if (begin != String::npos) {
      size_t end = source.find('\n', begin);
      source_line = CefString(source.substr(
          begin, end == String::npos ? String::npos : end - begin));
      start_position = static_cast<int>(begin) + start_column;
    }
  }
  return new V8ExceptionImpl(CefString(message), source_line, resource, line,
                             start_position, start_column);
}

// The result is never null: a thrown primitive, or an object whose "stack" is missing or not a
// string, gives a trace with no frames.
CefRefPtr<CefV8StackTrace> StackTraceOf(JSContextRef ctx,
                                        JSValueRef exception,
                                        int frame_limit) {
  std::vector<CefRefPtr<CefV8StackFrame>> frames;
  CefString stack;
  if (JSValueIsObject(ctx, exception) &&
      ReadString(ctx, JSValueToObject(ctx, exception, nullptr), "stack",
                 &stack)) {
    const String text = stack.c_str();
    size_t begin = 0;
    // Frames are taken from the top of the text, so the limit cuts off the outermost calls.
    while (begin < text.size() &&
           static_cast<int>(frames.size()) < frame_limit) {
      size_t end = text.find('\n', begin);
      if (end == String::npos)
        end = text.size();
      // Empty lines are skipped and do not count towards the limit.
      if (end > begin)
        frames.push_back(ParseStackLine(text.substr(begin, end - begin)));
      begin = end + 1;
    }
  }
  return new V8StackTraceImpl(std::move(frames));
}

}  // namespace internal
}  // namespace cefsim
