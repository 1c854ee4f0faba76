/*
 * Copies text between CefString and JavaScriptCore's reference-counted strings, with
 * ScopedJSString releasing the one reference it creates, so what get() returns is good only while
 * that object lives.
 */
#include "jsc_strings.h"

#include <string>

namespace cefsim {
namespace internal {

// The pointer casts below reinterpret one unit type as the other.
static_assert(sizeof(JSChar) == sizeof(char16), "UTF-16 code units");

ScopedJSString::ScopedJSString(const CefString& text)
    : string_(JSStringCreateWithCharacters(
          reinterpret_cast<const JSChar*>(text.c_str()),
          text.length())) {}

ScopedJSString::ScopedJSString(const char* ascii)
    : string_(JSStringCreateWithUTF8CString(ascii)) {}

ScopedJSString::~ScopedJSString() {
  JSStringRelease(string_);
}

// Passing the length keeps embedded nulls. The caller still owns |string|.
CefString FromJSString(JSStringRef string) {
  const JSChar* units = JSStringGetCharactersPtr(string);
  size_t length = JSStringGetLength(string);
  return CefString(
      std::u16string(reinterpret_cast<const char16_t*>(units), length));
}

JSValueRef MakeJSStringValue(JSContextRef ctx, const CefString& text) {
  ScopedJSString string(text);
  return JSValueMakeString(ctx, string.get());
}

// When the conversion throws, the string is null and |text| is left untouched.
bool ToCefString(JSContextRef ctx, JSValueRef value, CefString* text) {
  JSValueRef exception = nullptr;
  JSStringRef string = JSValueToStringCopy(ctx, value, &exception);
  if (!string)
    return false;
  *text = FromJSString(string);
  JSStringRelease(string);
  return exception == nullptr;
}

}  // namespace internal
}  // namespace cefsim
