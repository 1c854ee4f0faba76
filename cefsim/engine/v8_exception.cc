// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <vector>

#include "cefsim/common/ref_counted.h"
#include "cefsim/engine/v8_exception_impl.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// Turns V8's short-lived messages and stack traces into reference-counted CEF objects that hold
// plain strings and numbers. The MakeException overloads differ only in where the text comes from,
// and both end in the constructor below, which does all the reading from V8. MakeStackTrace on a
// message forwards its trace to the overload that copies frame by frame into a vector, which the
// trace object then owns. After construction no V8 handle is kept, so the getters need neither an
// isolate nor an entered context.
class V8ExceptionImpl : public CefV8Exception, public LiveObject {
 public:
  V8ExceptionImpl(v8::Local<v8::Context> context,
                  v8::Local<v8::Message> message,
                  const CefString& text)
      : message_(text) {
    v8::Isolate* isolate = context->GetIsolate();
    v8::Local<v8::String> source_line;
    // The lookup can fail; the source line then stays empty and the other fields are still filled.
    if (message->GetSourceLine(context).ToLocal(&source_line))
      source_line_ = FromV8String(isolate, source_line);
    v8::Local<v8::Value> resource = message->GetScriptResourceName();
    // Undefined has to be skipped here, since ToCefString would turn it into the text "undefined".
    if (!resource.IsEmpty() && !resource->IsUndefined())
      resource_name_ = ToCefString(context, resource);
    // V8 counts lines from 1, so 0 means that the line is unknown.
    line_number_ = message->GetLineNumber(context).FromMaybe(0);
  }

  CefString GetMessage() override { return message_; }
  CefString GetSourceLine() override { return source_line_; }
  CefString GetScriptResourceName() override { return resource_name_; }
  int GetLineNumber() override { return line_number_; }

 private:
  ~V8ExceptionImpl() override = default;

  CefString message_;
  CefString source_line_;
  CefString resource_name_;
  int line_number_ = 0;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8ExceptionImpl);
};

class V8StackFrameImpl : public CefV8StackFrame, public LiveObject {
 public:
  V8StackFrameImpl(v8::Isolate* isolate, v8::Local<v8::StackFrame> frame)
      : line_number_(frame->GetLineNumber()), column_(frame->GetColumn()) {
    // V8 returns an empty handle for a script without a name, and reading its length would crash;
    // the name then stays empty. The function name below is handled alike.
    v8::Local<v8::String> text = frame->GetScriptName();
    if (!text.IsEmpty())
      script_name_ = FromV8String(isolate, text);
    text = frame->GetFunctionName();
    if (!text.IsEmpty())
      function_name_ = FromV8String(isolate, text);
  }

  bool IsValid() override { return true; }
  CefString GetScriptName() override { return script_name_; }
  CefString GetFunctionName() override { return function_name_; }
  int GetLineNumber() override { return line_number_; }
  int GetColumn() override { return column_; }

 private:
  ~V8StackFrameImpl() override = default;

  CefString script_name_;
  CefString function_name_;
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
    // With three frames, 0 to 2 are answered, while -1 and 3 give null instead of reading outside
    // the vector.
    if (index < 0 || index >= GetFrameCount())
      return nullptr;
    return frames_[index];
  }

 private:
  ~V8StackTraceImpl() override = default;

  const std::vector<CefRefPtr<CefV8StackFrame>> frames_;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8StackTraceImpl);
};

}  // namespace

CefRefPtr<CefV8Exception> MakeException(v8::Local<v8::Context> context,
                                        v8::Local<v8::Message> message) {
  // |message| must not be empty: it is dereferenced here and again in the constructor.
  return new V8ExceptionImpl(
      context, message, FromV8String(context->GetIsolate(), message->Get()));
}

CefRefPtr<CefV8Exception> MakeException(v8::Local<v8::Context> context,
                                        v8::Local<v8::Message> message,
                                        const CefString& text) {
  return new V8ExceptionImpl(context, message, text);
}

CefRefPtr<CefV8StackTrace> MakeStackTrace(v8::Isolate* isolate,
                                          v8::Local<v8::Message> message) {
  return MakeStackTrace(isolate, message->GetStackTrace());
}

CefRefPtr<CefV8StackTrace> MakeStackTrace(v8::Isolate* isolate,
                                          v8::Local<v8::StackTrace> trace) {
  std::vector<CefRefPtr<CefV8StackFrame>> frames;
  // An empty trace still yields an object, one with a frame count of 0, so callers need no null
  // check.
  if (!trace.IsEmpty()) {
    // V8 puts the innermost call at index 0, and the copy keeps that order.
    for (int i = 0; i < trace->GetFrameCount(); ++i)
      frames.push_back(
          new V8StackFrameImpl(isolate, trace->GetFrame(isolate, i)));
  }
  return new V8StackTraceImpl(std::move(frames));
}

}  // namespace internal
}  // namespace cefsim
