/*
 * Evaluates script for the tests in a JavaScriptCore global context and hands results and
 * exceptions back as UTF-16 text. One context lives as long as its ScriptEngine, so globals set by
 * SetGlobalString or by an earlier Run are visible to later runs. Strings cross as counted UTF-16
 * units, which keeps lone surrogates and embedded nulls intact.
 */
#include "hostkit/tests/script_engine.h"

#include <JavaScriptCore/JavaScript.h>

#include <fstream>
#include <iterator>

namespace hostkit_test {

namespace {

// The caller owns the returned reference and must pass it to JSStringRelease.
JSStringRef MakeString(const std::u16string& text) {
  return JSStringCreateWithCharacters(
      reinterpret_cast<const JSChar*>(text.data()), text.size());
}

// Conversion can itself throw, for instance in an object's own toString; the null that then comes
// back becomes a placeholder text.
std::u16string ToUtf16(JSContextRef context, JSValueRef value) {
  JSStringRef string = JSValueToStringCopy(context, value, nullptr);
  if (!string)
    return u"<not convertible to a string>";
  std::u16string text(
      reinterpret_cast<const char16_t*>(JSStringGetCharactersPtr(string)),
      JSStringGetLength(string));
  // The characters belong to the JSStringRef, so they are copied into text before this release.
  JSStringRelease(string);
  return text;
}

}  // namespace

ScriptEngine::ScriptEngine() : context_(JSGlobalContextCreate(nullptr)) {}

ScriptEngine::~ScriptEngine() {
  JSGlobalContextRelease(context_);
}

// Either output may be null. A run writes result on success or error on an exception, and leaves
// the other as it was.
bool ScriptEngine::Run(const std::u16string& code,
                       std::u16string* result,
                       std::u16string* error) {
  JSStringRef script = MakeString(code);
  JSValueRef exception = nullptr;
  JSValueRef value =
      JSEvaluateScript(context_, script, nullptr, nullptr, 1, &exception);
  JSStringRelease(script);
  // Tested before value is used, since a script that threw yields a null value.
  if (exception) {
    if (error)
      *error = ToUtf16(context_, exception);
    return false;
  }
  if (result)
    *result = ToUtf16(context_, value);
  return true;
}

// Widens byte by byte without decoding, so the code must be ASCII; other characters need the
// UTF-16 overload.
bool ScriptEngine::Run(const std::string& ascii_code,
                       std::u16string* result,
                       std::u16string* error) {
  return Run(std::u16string(ascii_code.begin(), ascii_code.end()), result,
             error);
}

void ScriptEngine::SetGlobalString(const std::string& name,
                                   const std::u16string& value) {
  JSStringRef key = MakeString(std::u16string(name.begin(), name.end()));
  JSStringRef text = MakeString(value);
  // The value goes in as a string and is never parsed as script. The null last argument means that
  // an exception from the assignment is not reported.
  JSObjectSetProperty(context_, JSContextGetGlobalObject(context_), key,
                      JSValueMakeString(context_, text),
                      kJSPropertyAttributeNone, nullptr);
  JSStringRelease(text);
  JSStringRelease(key);
}

std::string Printable(const std::u16string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string printable;
  for (const char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      printable.push_back(static_cast<char>(unit));
    } else {
      printable += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4)
        printable.push_back(kHex[(unit >> shift) & 0xF]);
    }
  }
  return printable;
}

// A file that cannot be opened reads as empty text. Binary mode keeps line endings as they are on
// disk.
std::u16string ReadAsciiFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)),
                    std::istreambuf_iterator<char>());
  return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace hostkit_test
