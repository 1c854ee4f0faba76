// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/hostkit/script_engine.h"

#include <v8.h>

#include <fstream>
#include <iterator>

#include "cefsim/test_api/v8_platform.h"

namespace hostkit_test {

namespace {

// The length is passed explicitly, so embedded NULs and unpaired surrogates reach V8 unchanged.
// ToLocalChecked aborts the process if V8 cannot create the string, for instance when it exceeds
// V8's maximum length.
v8::Local<v8::String> MakeString(v8::Isolate* isolate,
                                 const std::u16string& text) {
  return v8::String::NewFromTwoByte(
             isolate, reinterpret_cast<const uint16_t*>(text.data()),
             v8::NewStringType::kNormal, static_cast<int>(text.size()))
      .ToLocalChecked();
}

std::u16string ToUtf16(v8::Local<v8::Context> context,
                       v8::Local<v8::Value> value) {
  v8::Local<v8::String> string;
  // ToString can run script, such as an object's own toString, and it throws for a Symbol. Run
  // then still returns true, with this placeholder as the result.
  if (!value->ToString(context).ToLocal(&string))
    return u"<not convertible to a string>";
  std::u16string text(static_cast<size_t>(string->Length()), u'\0');
  // The buffer holds exactly Length() units, so V8 must not append a terminator.
  string->Write(context->GetIsolate(), reinterpret_cast<uint16_t*>(&text[0]), 0,
                string->Length(), v8::String::NO_NULL_TERMINATION);
  return text;
}

}  // namespace

// An isolate of its own: the stand-in's render process may run beside it.
struct ScriptEngine::State {
  // Must outlive the isolate, which keeps only a raw pointer to it.
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator;
  v8::Isolate* isolate = nullptr;
  v8::Global<v8::Context> context;
};

ScriptEngine::ScriptEngine() : state_(new State) {
  // V8 must be initialized before the first isolate is created.
  cefsim::InitializeV8();
  state_->allocator.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = state_->allocator.get();
  state_->isolate = v8::Isolate::New(params);
  v8::Isolate::Scope isolate_scope(state_->isolate);
  v8::HandleScope handle_scope(state_->isolate);
  state_->context.Reset(state_->isolate, v8::Context::New(state_->isolate));
}

ScriptEngine::~ScriptEngine() {
  // The global handle has to be released while its isolate still exists. The allocator goes last,
  // when state_ is destroyed after this body.
  state_->context.Reset();
  state_->isolate->Dispose();
}

// Every call shares one context, so globals left by one script are visible to the next.
bool ScriptEngine::Run(const std::u16string& code,
                       std::u16string* result,
                       std::u16string* error) {
  v8::Isolate* isolate = state_->isolate;
  v8::Isolate::Scope isolate_scope(isolate);
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = state_->context.Get(isolate);
  v8::Context::Scope context_scope(context);
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> value;
  // A syntax error leaves |script| empty and short-circuits the Run call. Compile and runtime
  // failures both end up in |try_catch|, so a thrown Error("x") is reported as "Error: x".
  if (!v8::Script::Compile(context, MakeString(isolate, code))
           .ToLocal(&script) ||
      !script->Run(context).ToLocal(&value)) {
    if (error)
      *error = ToUtf16(context, try_catch.Exception());
    return false;
  }
  if (result)
    *result = ToUtf16(context, value);
  return true;
}

bool ScriptEngine::Run(const std::string& ascii_code,
                       std::u16string* result,
                       std::u16string* error) {
  return Run(std::u16string(ascii_code.begin(), ascii_code.end()), result,
             error);
}

void ScriptEngine::SetGlobalString(const std::string& name,
                                   const std::u16string& value) {
  v8::Isolate* isolate = state_->isolate;
  v8::Isolate::Scope isolate_scope(isolate);
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = state_->context.Get(isolate);
  // Check aborts if the assignment throws.
  context->Global()
      ->Set(context,
            MakeString(isolate, std::u16string(name.begin(), name.end())),
            MakeString(isolate, value))
      .Check();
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

std::u16string ReadAsciiFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened yields an empty string.
  std::string bytes((std::istreambuf_iterator<char>(file)),
                    std::istreambuf_iterator<char>());
  return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace hostkit_test
