// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// window.crypto.getRandomValues as Blink's Crypto::getRandomValues
// (modules/crypto/crypto.cc) checks it: an integer-typed, unshared
// ArrayBufferView of at most 65536 bytes, filled in place and returned.
// Other views are a TypeMismatchError, bigger ones a QuotaExceededError
// (DOMExceptions), anything else the bindings' TypeError. The bytes come
// from the system's random source, as crypto::RandBytes's do.
// crypto.randomUUID as Crypto::randomUUID: a version 4 UUID in lower case
// (base::GUID::GenerateRandomV4), on secure contexts only ([SecureContext]).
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

void ThrowCryptoTypeError(v8::Isolate* isolate, const std::string& text) {
  isolate->ThrowException(
      v8::Exception::TypeError(ToV8String(isolate, (kPrefix + text).c_str())));
}

void GetRandomValues(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!CheckArgumentCount(info, "Crypto", "getRandomValues", 1))
    return;
  if (!info[0]->IsArrayBufferView()) {
    ThrowCryptoTypeError(isolate,
                         "parameter 1 is not of type 'ArrayBufferView'.");
    return;
  }
  v8::Local<v8::ArrayBufferView> view = info[0].As<v8::ArrayBufferView>();
  if (view->Buffer()->IsSharedArrayBuffer()) {
    ThrowCryptoTypeError(
        isolate, "The provided ArrayBufferView value must not be shared.");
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

// RFC 4122's version 4: the version's four bits are 0100, the variant's two
// are 10.
void RandomUUID(const v8::FunctionCallbackInfo<v8::Value>& info) {
  uint8_t bytes[16];
  FillRandom(bytes, sizeof(bytes));
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < sizeof(bytes); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10)
      text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  info.GetReturnValue().Set(ToV8String(info.GetIsolate(), text.c_str()));
}

void IllegalConstructor(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetIsolate()->ThrowException(v8::Exception::TypeError(
      ToV8String(info.GetIsolate(), "Illegal constructor")));
}

int g_crypto_key;
int g_random_uuid_key;

// Crypto is an interface: its methods check their receiver ("Illegal
// invocation" for another), through the signature.
v8::Local<v8::FunctionTemplate> CryptoTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_crypto_key, [isolate] {
    v8::Local<v8::FunctionTemplate> crypto =
        v8::FunctionTemplate::New(isolate, IllegalConstructor);
    crypto->SetClassName(ToV8String(isolate, "Crypto"));
    SetToStringTag(isolate, crypto->PrototypeTemplate(), "Crypto");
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
  // A [SecureContext] operation is on the prototype only where the context
  // is secure (the bindings' InstallConditionalFeatures).
  v8::Local<v8::Value> prototype;
  if (IsSecureContext(context) &&
      constructor->Get(context, ToV8String(isolate, "prototype"))
          .ToLocal(&prototype) &&
      prototype->IsObject()) {
    DefineMethod(context, prototype.As<v8::Object>(), "randomUUID",
                 CachedFunctionTemplate(isolate, &g_random_uuid_key, [isolate] {
                   return v8::FunctionTemplate::New(
                       isolate, RandomUUID, v8::Local<v8::Value>(),
                       v8::Signature::New(isolate, CryptoTemplate(isolate)), 0,
                       v8::ConstructorBehavior::kThrow);
                 }));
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
