// CefString <-> JavaScriptCore strings, without the counted conversions.
#ifndef CEFSIM_SRC_JSC_STRINGS_H_
#define CEFSIM_SRC_JSC_STRINGS_H_

#include <JavaScriptCore/JavaScript.h>

#include "include/internal/cef_string.h"

namespace cefsim {
namespace internal {

class ScopedJSString {
 public:
  explicit ScopedJSString(const CefString& text);
  explicit ScopedJSString(const char* ascii);
  ScopedJSString(const ScopedJSString&) = delete;
  ScopedJSString& operator=(const ScopedJSString&) = delete;
  ~ScopedJSString();

  JSStringRef get() const { return string_; }

 private:
  JSStringRef string_;
};

CefString FromJSString(JSStringRef string);

JSValueRef MakeJSStringValue(JSContextRef ctx, const CefString& text);

// String(value); false when the conversion threw.
bool ToCefString(JSContextRef ctx, JSValueRef value, CefString* text);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_JSC_STRINGS_H_
