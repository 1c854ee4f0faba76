// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The console's methods reach the process's console sink (console_sink.h)
// as V8 10.8 reports them to Blink. The builtin first converts the
// arguments of the format specifiers (Formatter in src/builtins/
// builtins-console.cc); the inspector's V8Console method picks the
// arguments, counts or times (src/inspector/v8-console.cc); and
// V8ConsoleMessage::createForConsoleAPI (v8-console-message.cc) makes the
// text, each argument's by V8ValueStringBuilder joined by spaces, at the
// URL and line of the calling script, with the level it gives the client.
// That level goes through Blink's
// ThreadDebuggerCommonImpl::V8MessageLevelToMessageLevel to CEF's
// cef_log_severity_t, as CefBrowserContentsDelegate::DidAddMessageToConsole
// maps it. An empty text is not sent (ChromeClientImpl::AddMessageToConsole
// drops a null message).
#include <limits>
#include <string>
#include <vector>

#include "cefsim/renderer/task_loop.h"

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

// V8's ConsoleAPIType, for the level each reports at.
enum class ConsoleType {
  kLog,
  kDebug,
  kInfo,
  kError,
  kWarning,
  kDir,
  kDirXML,
  kTable,
  kTrace,
  kStartGroup,
  kStartGroupCollapsed,
  kEndGroup,
  kAssert,
  kTimeEnd,
  kCount,
};

// createForConsoleAPI's level (count and timeEnd are kMessageDebug, Blink's
// kVerbose), as CEF maps Blink's.
cef_log_severity_t LevelOf(ConsoleType type) {
  switch (type) {
    case ConsoleType::kDebug:
    case ConsoleType::kCount:
    case ConsoleType::kTimeEnd:
      return LOGSEVERITY_DEBUG;
    case ConsoleType::kError:
    case ConsoleType::kAssert:
      return LOGSEVERITY_ERROR;
    case ConsoleType::kWarning:
      return LOGSEVERITY_WARNING;
    default:
      return LOGSEVERITY_INFO;
  }
}

using Arguments = std::vector<v8::Local<v8::Value>>;

// What a page cannot reach: the context's own parseInt, parseFloat and
// String as they were when it was made (V8 calls its intrinsics, never
// what a page put in their place), and its counters and timers.
enum Intrinsic { kParseInt, kParseFloat, kString, kCounts, kTimers, kSlots };

v8::Local<v8::Private> StateKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate, ToV8String(isolate, "cefsim::console"));
}

v8::Local<v8::Value> StateSlot(v8::Local<v8::Context> context, int slot) {
  v8::Local<v8::Value> state;
  if (!context->Global()
           ->GetPrivate(context, StateKey(context->GetIsolate()))
           .ToLocal(&state) ||
      !state->IsArray()) {
    return v8::Local<v8::Value>();
  }
  v8::Local<v8::Value> value;
  if (!state.As<v8::Array>()->Get(context, slot).ToLocal(&value))
    return v8::Local<v8::Value>();
  return value;
}

// Formatter: from the format string at |index| on, each %d, %i and %f
// argument becomes parseInt(x, 10) or parseFloat(x, 10) (NaN for a
// symbol), each %s one String(x), whose own specifiers take the next
// arguments; %c, %o, %O and %_ keep theirs, %% takes none. The text keeps
// the specifiers: createForConsoleAPI joins the arguments as they are.
// False when a conversion threw.
bool Format(v8::Local<v8::Context> context, Arguments* args, size_t index) {
  if (args->size() < index + 2 || !(*args)[index]->IsString())
    return true;
  v8::Isolate* isolate = context->GetIsolate();
  struct State {
    std::u16string text;
    size_t offset;
  };
  std::vector<State> states;
  states.push_back(
      {FromV8String(isolate, (*args)[index++].As<v8::String>()).ToString16(),
       0});
  while (!states.empty() && index < args->size()) {
    State& state = states.back();
    state.offset = state.text.find(u'%', state.offset);
    if (state.offset == std::u16string::npos ||
        state.offset + 1 == state.text.size()) {
      states.pop_back();
      continue;
    }
    const char16_t specifier = state.text[state.offset + 1];
    v8::Local<v8::Value> current = (*args)[index];
    if (specifier == u'd' || specifier == u'i' || specifier == u'f') {
      if (current->IsSymbol()) {
        current =
            v8::Number::New(isolate, std::numeric_limits<double>::quiet_NaN());
      } else {
        v8::Local<v8::Value> parse =
            StateSlot(context, specifier == u'f' ? kParseFloat : kParseInt);
        if (parse.IsEmpty() || !parse->IsFunction())
          return false;
        v8::Local<v8::Value> params[] = {current,
                                         v8::Integer::New(isolate, 10)};
        if (!parse.As<v8::Function>()
                 ->Call(context, v8::Undefined(isolate), 2, params)
                 .ToLocal(&current)) {
          return false;
        }
      }
    } else if (specifier == u's') {
      v8::Local<v8::Value> string = StateSlot(context, kString);
      if (string.IsEmpty() || !string->IsFunction())
        return false;
      if (!string.As<v8::Function>()
               ->Call(context, v8::Undefined(isolate), 1, &current)
               .ToLocal(&current) ||
          !current->IsString()) {
        return false;
      }
      (*args)[index++] = current;
      state.offset += 2;
      // Its own specifiers come first.
      states.push_back(
          {FromV8String(isolate, current.As<v8::String>()).ToString16(), 0});
      continue;
    } else if (specifier == u'c' || specifier == u'o' || specifier == u'O' ||
               specifier == u'_') {
      ++index;
      state.offset += 2;
      continue;
    } else if (specifier == u'%') {
      state.offset += 2;
      continue;
    } else {
      ++state.offset;
      continue;
    }
    (*args)[index++] = current;
    state.offset += 2;
  }
  return true;
}

// createForConsoleAPI and the client's consoleAPIMessage: the text of
// |args|, at the calling script's place.
void Report(v8::Isolate* isolate, ConsoleType type, const Arguments& args) {
  ContextRecord* record = CurrentPageRecord(isolate);
  if (!record)
    return;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  ConsoleMessage message;
  message.level = LevelOf(type);
  for (size_t i = 0; i < args.size(); ++i) {
    if (i)
      message.message += u' ';
    message.message += ValueText::Of(context, args[i]);
  }
  if (message.message.empty())
    return;
  v8::Local<v8::StackTrace> stack = v8::StackTrace::CurrentStackTrace(
      isolate, 1, v8::StackTrace::kScriptNameOrSourceURL);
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

Arguments ArgumentsOf(const v8::FunctionCallbackInfo<v8::Value>& info) {
  Arguments args;
  for (int i = 0; i < info.Length(); ++i)
    args.push_back(info[i]);
  return args;
}

// The method's arguments through the formatter (from |format_index|, 0 for
// a method without it); false when it threw.
bool FormattedArguments(const v8::FunctionCallbackInfo<v8::Value>& info,
                        size_t format_index,
                        Arguments* args) {
  *args = ArgumentsOf(info);
  return !format_index ||
         Format(info.GetIsolate()->GetCurrentContext(), args, format_index - 1);
}

v8::Local<v8::String> Text(v8::Isolate* isolate, const std::u16string& text) {
  return ToV8String(isolate, CefString(text));
}

// ConsoleHelper::reportCall: nothing without arguments.
template <ConsoleType kType, size_t kFormatIndex>
void Plain(const v8::FunctionCallbackInfo<v8::Value>& info) {
  Arguments args;
  if (!FormattedArguments(info, kFormatIndex, &args) || args.empty())
    return;
  Report(info.GetIsolate(), kType, args);
}

// ConsoleHelper::reportCallWithDefaultArgument: the method's name without
// arguments.
template <ConsoleType kType, size_t kFormatIndex>
void WithDefault(const v8::FunctionCallbackInfo<v8::Value>& info,
                 const char* name) {
  Arguments args;
  if (!FormattedArguments(info, kFormatIndex, &args))
    return;
  if (args.empty())
    args.push_back(ToV8String(info.GetIsolate(), name));
  Report(info.GetIsolate(), kType, args);
}

void Trace(const v8::FunctionCallbackInfo<v8::Value>& info) {
  WithDefault<ConsoleType::kTrace, 1>(info, "console.trace");
}
void Group(const v8::FunctionCallbackInfo<v8::Value>& info) {
  WithDefault<ConsoleType::kStartGroup, 1>(info, "console.group");
}
void GroupCollapsed(const v8::FunctionCallbackInfo<v8::Value>& info) {
  WithDefault<ConsoleType::kStartGroupCollapsed, 1>(info,
                                                    "console.groupCollapsed");
}
void GroupEnd(const v8::FunctionCallbackInfo<v8::Value>& info) {
  WithDefault<ConsoleType::kEndGroup, 0>(info, "console.groupEnd");
}

// V8Console::Assert: the arguments after the condition, or
// "console.assert"; nothing when the condition holds.
void Assert(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  Arguments args;
  if (!FormattedArguments(info, 2, &args))
    return;
  if (!args.empty() && args[0]->BooleanValue(isolate))
    return;
  if (!args.empty())
    args.erase(args.begin());
  if (args.empty())
    args.push_back(ToV8String(isolate, "console.assert"));
  Report(isolate, ConsoleType::kAssert, args);
}

void ReportText(v8::Isolate* isolate,
                ConsoleType type,
                const std::u16string& text) {
  Report(isolate, type, Arguments{Text(isolate, text)});
}

// A call of a method that keeps something by label, with the label
// (ConsoleHelper::firstArgToString: "default" when there is none or it is
// undefined) and the context's map of counters or timers. Nothing here runs
// page code but the label's text; a map's call fails only while execution
// is being terminated, and then nothing is said.
struct LabeledCall {
  LabeledCall(const v8::FunctionCallbackInfo<v8::Value>& info, int slot)
      : isolate(info.GetIsolate()), context(isolate->GetCurrentContext()) {
    v8::Local<v8::Value> value = StateSlot(context, slot);
    if (value.IsEmpty() || !value->IsMap())
      return;
    if (info.Length() > 0 && !info[0]->IsUndefined()) {
      if (!info[0]->ToString(context).ToLocal(&label))
        return;
    } else {
      label = ToV8String(isolate, "default");
    }
    map = value.As<v8::Map>();
  }

  bool valid() const { return !map.IsEmpty(); }
  std::u16string LabelText() const {
    return FromV8String(isolate, label).ToString16();
  }
  // "<before>'<label>'<after>" as a warning.
  void Warn(const char16_t* before, const char16_t* after) const {
    ReportText(isolate, ConsoleType::kWarning,
               before + (u"'" + LabelText() + u"'") + after);
  }

  v8::Isolate* isolate;
  v8::Local<v8::Context> context;
  v8::Local<v8::String> label;
  v8::Local<v8::Map> map;
};

// V8Console::Count and CountReset.
void Count(const v8::FunctionCallbackInfo<v8::Value>& info) {
  LabeledCall call(info, kCounts);
  v8::Local<v8::Value> count;
  if (!call.valid() || !call.map->Get(call.context, call.label).ToLocal(&count))
    return;
  const int next = count->IsInt32() ? count.As<v8::Int32>()->Value() + 1 : 1;
  if (call.map
          ->Set(call.context, call.label, v8::Integer::New(call.isolate, next))
          .IsEmpty()) {
    return;
  }
  ReportText(
      call.isolate, ConsoleType::kCount,
      call.LabelText() + u": " + CefString(std::to_string(next)).ToString16());
}

void CountReset(const v8::FunctionCallbackInfo<v8::Value>& info) {
  LabeledCall call(info, kCounts);
  if (call.valid() &&
      !call.map->Delete(call.context, call.label).FromMaybe(true))
    call.Warn(u"Count for ", u" does not exist");
}

double NowMs() {
  TaskLoop* loop = TaskLoop::Get();
  return loop ? loop->Now() : 0;
}

// V8Console::Time, TimeLog and TimeEnd, on the render thread's clock.
void Time(const v8::FunctionCallbackInfo<v8::Value>& info) {
  LabeledCall call(info, kTimers);
  if (!call.valid())
    return;
  if (call.map->Has(call.context, call.label).FromMaybe(false)) {
    call.Warn(u"Timer ", u" already exists");
    return;
  }
  call.map
      ->Set(call.context, call.label, v8::Number::New(call.isolate, NowMs()))
      .IsEmpty();
}

template <bool kEnd>
void TimeElapsed(const v8::FunctionCallbackInfo<v8::Value>& info) {
  LabeledCall call(info, kTimers);
  v8::Local<v8::Value> start;
  if (!call.valid() || !call.map->Get(call.context, call.label).ToLocal(&start))
    return;
  if (!start->IsNumber()) {
    call.Warn(u"Timer ", u" does not exist");
    return;
  }
  if (kEnd && call.map->Delete(call.context, call.label).IsNothing())
    return;
  // String16::fromDouble: the number as JavaScript writes it.
  v8::Local<v8::String> elapsed;
  if (!v8::Number::New(call.isolate, NowMs() - start.As<v8::Number>()->Value())
           ->ToString(call.context)
           .ToLocal(&elapsed)) {
    return;
  }
  const std::u16string text = call.LabelText() + u": " +
                              FromV8String(call.isolate, elapsed).ToString16() +
                              u" ms";
  if (kEnd) {
    ReportText(call.isolate, ConsoleType::kTimeEnd, text);
    return;
  }
  // reportCallAndReplaceFirstArgument: the rest follow the text.
  Arguments args = ArgumentsOf(info);
  if (args.empty())
    args.push_back(Text(call.isolate, text));
  else
    args[0] = Text(call.isolate, text);
  Report(call.isolate, ConsoleType::kLog, args);
}

// Clear, TimeStamp, Profile and ProfileEnd tell Blink's client only its
// own tools (consoleClear, consoleTimeStamp, the profiler): the host hears
// nothing.
void Silent(const v8::FunctionCallbackInfo<v8::Value>&) {}

struct Method {
  const char* name;
  v8::FunctionCallback callback;
};

// V8's console methods (the builtins' lists in builtins-console.cc), each
// its own template: the key is the entry's address.
const Method kMethods[] = {
    {"debug", Plain<ConsoleType::kDebug, 1>},
    {"error", Plain<ConsoleType::kError, 1>},
    {"info", Plain<ConsoleType::kInfo, 1>},
    {"log", Plain<ConsoleType::kLog, 1>},
    {"warn", Plain<ConsoleType::kWarning, 1>},
    {"dir", Plain<ConsoleType::kDir, 0>},
    {"dirxml", Plain<ConsoleType::kDirXML, 0>},
    {"table", Plain<ConsoleType::kTable, 0>},
    {"trace", Trace},
    {"group", Group},
    {"groupCollapsed", GroupCollapsed},
    {"groupEnd", GroupEnd},
    {"clear", Silent},
    {"count", Count},
    {"countReset", CountReset},
    {"assert", Assert},
    {"profile", Silent},
    {"profileEnd", Silent},
    {"time", Time},
    {"timeLog", TimeElapsed<false>},
    {"timeEnd", TimeElapsed<true>},
    {"timeStamp", Silent},
};

}  // namespace

void InstallConsole(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::String> console_name = ToV8String(isolate, "console");
  v8::Local<v8::Value> console;
  if (!global->Get(context, console_name).ToLocal(&console) ||
      !console->IsObject()) {
    console = v8::Object::New(isolate);
    global->DefineOwnProperty(context, console_name, console, v8::DontEnum)
        .Check();
  }
  // Taken before any page script runs.
  v8::Local<v8::Array> state = v8::Array::New(isolate, kSlots);
  const char* const kIntrinsics[] = {"parseInt", "parseFloat", "String"};
  for (int i = 0; i < kCounts; ++i) {
    v8::Local<v8::Value> value;
    if (global->Get(context, ToV8String(isolate, kIntrinsics[i]))
            .ToLocal(&value)) {
      state->Set(context, i, value).Check();
    }
  }
  state->Set(context, kCounts, v8::Map::New(isolate)).Check();
  state->Set(context, kTimers, v8::Map::New(isolate)).Check();
  global->SetPrivate(context, StateKey(isolate), state).Check();
  for (const Method& method : kMethods) {
    v8::Local<v8::FunctionTemplate> function =
        CachedFunctionTemplate(isolate, &method, [&] {
          return v8::FunctionTemplate::New(
              isolate, method.callback, v8::Local<v8::Value>(),
              v8::Local<v8::Signature>(), 0, v8::ConstructorBehavior::kThrow);
        });
    DefineMethod(context, console.As<v8::Object>(), method.name, function);
  }
}

}  // namespace internal
}  // namespace cefsim
