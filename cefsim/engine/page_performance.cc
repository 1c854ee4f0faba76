// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// window.performance's clock as Blink's Performance has it
// (core/timing/performance.cc): now() in milliseconds since the document's
// time origin, coarsened to 100 microseconds as for a page that is not
// cross-origin isolated (Performance::ClampTimeResolution), and
// timeOrigin, that origin in milliseconds since the Unix epoch. The clock
// is the render thread's task loop's, which timers use too, so tests can
// hold it. Only these members of Performance are there.
#include <chrono>
#include <cmath>

#include "cefsim/engine/page_event_target.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/task_loop.h"

namespace cefsim {
namespace internal {
namespace {

constexpr double kResolutionMs = 0.1;

v8::Local<v8::Private> OriginKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::time-origin"));
}

v8::Local<v8::Private> EpochKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::time-origin-epoch"));
}

double ReadNumber(v8::Local<v8::Context> context, v8::Local<v8::Private> key) {
  v8::Local<v8::Value> value;
  if (context->Global()->GetPrivate(context, key).ToLocal(&value) &&
      value->IsNumber()) {
    return value.As<v8::Number>()->Value();
  }
  return 0;
}

double Coarsen(double ms) {
  return std::floor(ms / kResolutionMs) * kResolutionMs;
}

void Now(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  TaskLoop* loop = TaskLoop::Get();
  const double now = loop ? loop->Now() - PageTimeOrigin(context) : 0;
  info.GetReturnValue().Set(Coarsen(now < 0 ? 0 : now));
}

void TimeOrigin(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  info.GetReturnValue().Set(
      Coarsen(ReadNumber(context, EpochKey(info.GetIsolate()))));
}

// Performance::toJSON: the attributes it has, here timeOrigin.
void ToJSON(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> result = v8::Object::New(isolate);
  result
      ->CreateDataProperty(
          context, ToV8String(isolate, "timeOrigin"),
          v8::Number::New(isolate,
                          Coarsen(ReadNumber(context, EpochKey(isolate)))))
      .Check();
  info.GetReturnValue().Set(result);
}

void IllegalConstructor(const v8::FunctionCallbackInfo<v8::Value>& info) {
  ThrowTypeError(info.GetIsolate(), "Illegal constructor");
}

int g_performance_key;

v8::Local<v8::FunctionTemplate> PerformanceTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_performance_key, [isolate] {
    v8::Local<v8::FunctionTemplate> performance =
        NewInterfaceTemplate(isolate, "Performance", IllegalConstructor, 0);
    performance->Inherit(EventTargetTemplate(isolate));
    v8::Local<v8::Signature> signature =
        v8::Signature::New(isolate, performance);
    v8::Local<v8::ObjectTemplate> prototype = performance->PrototypeTemplate();
    const auto function = [&](v8::FunctionCallback call) {
      return v8::FunctionTemplate::New(isolate, call, v8::Local<v8::Value>(),
                                       signature, 0,
                                       v8::ConstructorBehavior::kThrow);
    };
    prototype->SetAccessorProperty(ToV8String(isolate, "timeOrigin"),
                                   function(TimeOrigin));
    prototype->Set(ToV8String(isolate, "now"), function(Now));
    prototype->Set(ToV8String(isolate, "toJSON"), function(ToJSON));
    SetToStringTag(isolate, prototype, "Performance");
    return performance;
  });
}

}  // namespace

double PageTimeOrigin(v8::Local<v8::Context> context) {
  return ReadNumber(context, OriginKey(context->GetIsolate()));
}

void InstallPerformance(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  TaskLoop* loop = TaskLoop::Get();
  const double epoch_ms =
      std::chrono::duration<double, std::milli>(
          std::chrono::system_clock::now().time_since_epoch())
          .count();
  global
      ->SetPrivate(context, OriginKey(isolate),
                   v8::Number::New(isolate, loop ? loop->Now() : 0))
      .Check();
  global
      ->SetPrivate(context, EpochKey(isolate),
                   v8::Number::New(isolate, epoch_ms))
      .Check();
  v8::Local<v8::Function> constructor;
  v8::Local<v8::Object> performance;
  if (!PerformanceTemplate(isolate)->GetFunction(context).ToLocal(
          &constructor) ||
      !PerformanceTemplate(isolate)
           ->InstanceTemplate()
           ->NewInstance(context)
           .ToLocal(&performance)) {
    return;
  }
  MakeEventTarget(context, performance);
  DefineReplaceableAttribute(context, "performance", performance);
}

}  // namespace internal
}  // namespace cefsim
