// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// window.crypto.getRandomValues as Blink's Crypto::getRandomValues
// (modules/crypto/crypto.cc) checks it: an integer-typed, unshared
// ArrayBufferView of at most 65536 bytes, filled in place and returned.
// Other views are a TypeMismatchError, bigger ones a QuotaExceededError
// (DOMExceptions), anything else the bindings' TypeError. The bytes come
// from the system's random source, as crypto::RandBytes's do.
#include <random>
#include <string>

#include "cefsim/engine/page_dom_exception.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

constexpr size_t kMaxRandomBytes = 65536;
const char kPrefix[] = "Failed to execute 'getRandomValues' on 'Crypto': ";

// DOMArrayBufferView::TypeName of |view|, and whether the view is one of
// the integer types.
const char* TypeName(v8::Local<v8::ArrayBufferView> view, bool* integer) {
  *integer = true;
  if (view->IsInt8Array())
    return "Int8";
  if (view->IsUint8Array())
    return "Uint8";
  if (view->IsUint8ClampedArray())
    return "Uint8Clamped";
  if (view->IsInt16Array())
    return "Int16";
  if (view->IsUint16Array())
    return "Uint16";
  if (view->IsInt32Array())
    return "Int32";
  if (view->IsUint32Array())
    return "Uint32";
  if (view->IsBigInt64Array())
    return "BigInt64";
  if (view->IsBigUint64Array())
    return "BigUint64";
  *integer = false;
  if (view->IsFloat32Array())
    return "Float32";
  if (view->IsFloat64Array())
    return "Float64";
  return "DataView";
}

void FillRandom(uint8_t* bytes, size_t size) {
  // std::random_device reads the system's source (getrandom or
  // /dev/urandom with libstdc++).
  static std::random_device* device = new std::random_device();
  size_t i = 0;
  while (i < size) {
    unsigned int word = (*device)();
    for (size_t k = 0; k < sizeof(word) && i < size; ++k, ++i) {
      bytes[i] = static_cast<uint8_t>(word & 0xFF);
      word >>= 8;
    }
  }
}

void ThrowTypeError(v8::Isolate* isolate, const std::string& text) {
  isolate->ThrowException(
      v8::Exception::TypeError(ToV8String(isolate, (kPrefix + text).c_str())));
}

void GetRandomValues(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!CheckArgumentCount(info, "Crypto", "getRandomValues", 1))
    return;
  if (!info[0]->IsArrayBufferView()) {
    ThrowTypeError(isolate, "parameter 1 is not of type 'ArrayBufferView'.");
    return;
  }
  v8::Local<v8::ArrayBufferView> view = info[0].As<v8::ArrayBufferView>();
  if (view->Buffer()->IsSharedArrayBuffer()) {
    ThrowTypeError(isolate,
                   "The provided ArrayBufferView value must not be shared.");
    return;
  }
  bool integer = false;
  const char* type = TypeName(view, &integer);
  if (!integer) {
    ThrowDOMException(isolate, "TypeMismatchError",
                      std::string(kPrefix) +
                          "The provided ArrayBufferView is of type '" + type +
                          "', which is not an integer array type.");
    return;
  }
  const size_t size = view->ByteLength();
  if (size > kMaxRandomBytes) {
    ThrowDOMException(isolate, "QuotaExceededError",
                      std::string(kPrefix) +
                          "The ArrayBufferView's byte length (" +
                          std::to_string(size) +
                          ") exceeds the number of bytes of entropy available "
                          "via this API (65536).");
    return;
  }
  // ArrayBuffer::Data, not the backing store: V8's shared_ptr internals
  // have no RTTI for the sanitizers' vptr check.
  if (size > 0) {
    FillRandom(
        static_cast<uint8_t*>(view->Buffer()->Data()) + view->ByteOffset(),
        size);
  }
  info.GetReturnValue().Set(view);
}

void IllegalConstructor(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetIsolate()->ThrowException(v8::Exception::TypeError(
      ToV8String(info.GetIsolate(), "Illegal constructor")));
}

int g_crypto_key;

// Crypto is an interface: its methods check their receiver ("Illegal
// invocation" for another), through the signature.
v8::Local<v8::FunctionTemplate> CryptoTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_crypto_key, [isolate] {
    v8::Local<v8::FunctionTemplate> crypto =
        v8::FunctionTemplate::New(isolate, IllegalConstructor);
    crypto->SetClassName(ToV8String(isolate, "Crypto"));
    SetToStringTag(isolate, crypto, "Crypto");
    crypto->PrototypeTemplate()->Set(
        ToV8String(isolate, "getRandomValues"),
        v8::FunctionTemplate::New(isolate, GetRandomValues,
                                  v8::Local<v8::Value>(),
                                  v8::Signature::New(isolate, crypto), 1,
                                  v8::ConstructorBehavior::kThrow));
    return crypto;
  });
}

void ReturnData(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(info.Data());
}

}  // namespace

void InstallCrypto(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> constructor;
  v8::Local<v8::Object> crypto;
  if (!CryptoTemplate(isolate)->GetFunction(context).ToLocal(&constructor) ||
      !CryptoTemplate(isolate)
           ->InstanceTemplate()
           ->NewInstance(context)
           .ToLocal(&crypto)) {
    return;
  }
  // [SameObject] readonly attribute: a getter that always gives this one.
  v8::Local<v8::Function> getter =
      v8::Function::New(context, ReturnData, crypto, 0,
                        v8::ConstructorBehavior::kThrow)
          .ToLocalChecked();
  getter->SetName(ToV8String(isolate, "get crypto"));
  context->Global()->SetAccessorProperty(ToV8String(isolate, "crypto"), getter,
                                         v8::Local<v8::Function>(), v8::None);
}

}  // namespace internal
}  // namespace cefsim
