// console.log, info, warn, error and debug reach the process's console sink
// (console_sink.h) as V8's inspector makes the message
// (V8ConsoleMessage::createForConsoleAPI in src/inspector/
// v8-console-message.cc): each argument's text by V8ValueStringBuilder,
// joined by spaces, at the URL and line of the calling script. The level
// goes from V8's (kMessageLog, ...) through Blink's
// ThreadDebuggerCommonImpl::V8MessageLevelToMessageLevel to CEF's
// cef_log_severity_t, as CefBrowserContentsDelegate::
// DidAddMessageToConsole maps it. V8's other console methods stay as V8
// has them, printing nothing.
#include <string>
#include <vector>

#include "cefsim/engine/engine.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/console_sink.h"

namespace cefsim {
namespace internal {
namespace {

// The limits of V8's builder: a message past them has no text for that
// argument.
constexpr uint32_t kMaxArrayItems = 10000;
// The check comes before the array is pushed, so 33 arrays may be open at once. The next one down
// finds visited_.size() at 33, which is over 32, and fails.
constexpr size_t kMaxArrayDepth = 32;

// Turns one argument into text. A builder serves a single argument, so the item budget, the open
// arrays and the caught exception all start fresh for the next one.
class ValueText {
 public:
  // The argument's text, or empty when making it threw.
  static std::u16string Of(v8::Local<v8::Context> context,
                           v8::Local<v8::Value> value) {
    ValueText builder(context);
    // Both tests are needed: Append can return true after an item's getter threw, because
    // AppendArray skips that item. Either way the partial text is dropped. The exception stays in
    // try_catch_, so logging a value does not throw into the page.
    if (!builder.Append(value, false) || builder.try_catch_.HasCaught())
      return std::u16string();
    return builder.text_;
  }

 private:
  explicit ValueText(v8::Local<v8::Context> context)
      : isolate_(context->GetIsolate()),
        context_(context),
        try_catch_(context->GetIsolate()) {}

  // False means the whole argument gets no text. Inside an array null and undefined add nothing,
  // so [1, null, 2] gives "1,,2", while a top-level null goes on to ToString and gives "null".
  bool Append(v8::Local<v8::Value> value, bool in_array) {
    if (value.IsEmpty())
      return true;
    if (in_array && (value->IsNull() || value->IsUndefined()))
      return true;
    // Wrapper objects are replaced by the primitive they hold, which the tests below then handle.
    // This reads the internal value and does not call a valueOf or toString of the page: new
    // Number(5) gives "5".
    if (value->IsBigIntObject()) {
      value = value.As<v8::BigIntObject>()->ValueOf();
    } else if (value->IsBooleanObject()) {
      value =
          v8::Boolean::New(isolate_, value.As<v8::BooleanObject>()->ValueOf());
    } else if (value->IsNumberObject()) {
      value =
          v8::Number::New(isolate_, value.As<v8::NumberObject>()->ValueOf());
    } else if (value->IsStringObject()) {
      value = value.As<v8::StringObject>()->ValueOf();
    } else if (value->IsSymbolObject()) {
      value = value.As<v8::SymbolObject>()->ValueOf();
    }
    if (value->IsString())
      return AppendString(value.As<v8::String>());
    if (value->IsBigInt()) {
      v8::Local<v8::String> digits;
      // The suffix tells a BigInt from a number: 10n gives "10n", 10 gives "10".
      if (!value.As<v8::BigInt>()->ToString(context_).ToLocal(&digits))
        return false;
      AppendString(digits);
      text_ += u'n';
      return true;
    }
    if (value->IsSymbol()) {
      text_ += u"Symbol(";
      v8::Local<v8::Value> description =
          value.As<v8::Symbol>()->Description(isolate_);
      // Symbol("a") gives "Symbol(a)"; a symbol without a description gives "Symbol()".
      if (!description->IsUndefined() && !Append(description, false))
        return false;
      text_ += u')';
      return true;
    }
    if (value->IsArray())
      return AppendArray(value.As<v8::Array>());
    // IsArray is false for a proxy around an array, so that ends here too, and no trap of the
    // proxy runs.
    if (value->IsProxy()) {
      text_ += u"[object Proxy]";
      return true;
    }
    v8::Local<v8::String> text;
    // Plain objects take Object.prototype.toString, so {a: 1} gives "[object Object]" even if it
    // has its own toString. Dates, functions, errors and regular expressions go to ToString below,
    // which may run page code.
    if (value->IsObject() && !value->IsDate() && !value->IsFunction() &&
        !value->IsNativeError() && !value->IsRegExp()) {
      if (value.As<v8::Object>()->ObjectProtoToString(context_).ToLocal(&text))
        return AppendString(text);
    }
    if (!value->ToString(context_).ToLocal(&text))
      return false;
    return AppendString(text);
  }

  bool AppendArray(v8::Local<v8::Array> array) {
    // visited_ holds just the arrays open on the current path. An array that contains itself adds
    // nothing at the inner place: a = [1, a] gives "1,". The same array twice side by side is
    // written twice.
    for (v8::Local<v8::Array> visited : visited_) {
      if (visited == array)
        return true;
    }
    const uint32_t length = array->Length();
    // The item budget is shared by all nested arrays of the argument. An outer array of two arrays
    // with 5000 items each leaves 9998, then 4998, so the second inner one fails and the argument
    // has no text.
    if (length > array_limit_ || visited_.size() > kMaxArrayDepth)
      return false;
    array_limit_ -= length;
    visited_.push_back(array);
    bool result = true;
    for (uint32_t i = 0; i < length; ++i) {
      if (i)
        text_ += u',';
      v8::Local<v8::Value> item;
      // A getter that threw leaves its mark in try_catch_, so going on here does not rescue the
      // text.
      if (!array->Get(context_, i).ToLocal(&item))
        continue;
      if (!Append(item, true)) {
        result = false;
        break;
      }
    }
    // The loop leaves by break rather than return, so that the array is popped on failure too.
    visited_.pop_back();
    return result;
  }

  bool AppendString(v8::Local<v8::String> text) {
    // Once something has thrown, no more text is added, which also ends the walk through an array
    // at its next string.
    if (try_catch_.HasCaught())
      return false;
    text_ += FromV8String(isolate_, text).ToString16();
    return true;
  }

  v8::Isolate* isolate_;
  v8::Local<v8::Context> context_;
  v8::TryCatch try_catch_;
  std::u16string text_;
  std::vector<v8::Local<v8::Array>> visited_;
  uint32_t array_limit_ = kMaxArrayItems;
};

// The level is a template argument because V8 takes a plain function pointer, which can capture
// nothing.
template <cef_log_severity_t kLevel>
void Log(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  // Without a page record no argument is converted, so no page code runs.
  ContextRecord* record = CurrentPageRecord(isolate);
  if (!record)
    return;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  ConsoleMessage message;
  message.level = kLevel;
  for (int i = 0; i < info.Length(); ++i) {
    // The space is added even beside an argument without text: "a", a failing value and "b" give
    // "a", two spaces and "b".
    if (i)
      message.message += u' ';
    message.message += ValueText::Of(context, info[i]);
  }
  v8::Local<v8::StackTrace> stack = v8::StackTrace::CurrentStackTrace(
      isolate, 1, v8::StackTrace::kScriptNameOrSourceURL);
  // Without a script on the stack, source and line keep the defaults of ConsoleMessage.
  if (stack->GetFrameCount() > 0) {
    v8::Local<v8::StackFrame> top = stack->GetFrame(isolate, 0);
    v8::Local<v8::String> url = top->GetScriptNameOrSourceURL();
    if (!url.IsEmpty())
      message.source = FromV8String(isolate, url).ToString16();
    message.line = top->GetLineNumber();
  }
  // The record may be gone once the text was made (a toString that closed
  // the browser).
  record = CurrentPageRecord(isolate);
  if (record)
    ReportConsoleMessage(record->frame, message);
}

// Just the addresses of these are used, as keys for the cached templates. log and info share a
// callback but not a key, so each has its own template.
int g_log_key;
int g_info_key;
int g_warn_key;
int g_error_key;
int g_debug_key;

}  // namespace

void InstallConsole(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::String> console_name = ToV8String(isolate, "console");
  v8::Local<v8::Value> console;
  // V8's own console object is kept when there is one, so its other methods survive. The new
  // object is a fallback that gets just the five methods below.
  if (!global->Get(context, console_name).ToLocal(&console) ||
      !console->IsObject()) {
    console = v8::Object::New(isolate);
    global->DefineOwnProperty(context, console_name, console, v8::DontEnum)
        .Check();
  }
  const struct {
    const char* name;
    const void* key;
    v8::FunctionCallback callback;
  } kMethods[] = {
      // console.log is V8's kMessageLog, which Blink reports as kInfo.
      {"log", &g_log_key, Log<LOGSEVERITY_INFO>},
      {"info", &g_info_key, Log<LOGSEVERITY_INFO>},
      {"warn", &g_warn_key, Log<LOGSEVERITY_WARNING>},
      {"error", &g_error_key, Log<LOGSEVERITY_ERROR>},
      // kMessageDebug is Blink's kVerbose, CEF's LOGSEVERITY_DEBUG.
      {"debug", &g_debug_key, Log<LOGSEVERITY_DEBUG>},
  };
  for (const auto& method : kMethods) {
    v8::Local<v8::FunctionTemplate> function =
        CachedFunctionTemplate(isolate, method.key, [&] {
          // The empty signature accepts any receiver, so a detached "const log = console.log;
          // log(1)" works. kThrow makes "new console.log()" a TypeError.
          return v8::FunctionTemplate::New(
              isolate, method.callback, v8::Local<v8::Value>(),
              v8::Local<v8::Signature>(), 0, v8::ConstructorBehavior::kThrow);
        });
    DefineMethod(context, console.As<v8::Object>(), method.name, function);
  }
}

}  // namespace internal
}  // namespace cefsim
