// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// structuredClone as Blink's WindowOrWorkerGlobalScope::structuredClone
// does it: V8's serializer and deserializer (SerializedScriptValue), with
// what cannot be cloned a DataCloneError. The stand-in's platform objects
// (Event, AbortSignal, ...) are none Blink serializes here, so each is
// "<Interface> object could not be cloned." ArrayBuffers in |transfer| are
// moved: the clone has their bytes, the originals are detached.
#include <cstring>
#include <string>
#include <vector>

#include "cefsim/common/utf.h"
#include "cefsim/engine/page_dom_exception.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// Deep-copies a JavaScript value by writing it with V8's serializer and reading the bytes back
// within the same call. StructuredClone first checks the options and collects the transfer list,
// then writes the value, moves the buffers and reads the clone. The two delegates handle the
// platform objects V8 passes to its embedder, so the layout one writes must be the layout the
// other reads. A failed step leaves an exception pending and no return value; if writing fails,
// the buffers to transfer have not yet been detached here.
const char kInterface[] = "Window";
const char kOperation[] = "structuredClone";
// The one platform object written here.
constexpr uint32_t kDOMExceptionTag = 1;

void ThrowDataCloneError(v8::Isolate* isolate, const std::string& detail) {
  ThrowDOMException(isolate, "DataCloneError",
                    FailedToExecute(kInterface, kOperation, detail));
}

class SerializerDelegate : public v8::ValueSerializer::Delegate {
 public:
  explicit SerializerDelegate(v8::Isolate* isolate) : isolate_(isolate) {}

  // The serializer takes its delegate in its constructor, so the delegate can only learn of the
  // serializer afterwards. This must happen before WriteValue, because WriteHostObject uses the
  // pointer unchecked.
  void set_serializer(v8::ValueSerializer* serializer) {
    serializer_ = serializer;
  }

  // V8 calls this with a finished message when it meets a value it cannot clone, such as a
  // function. The internal:: below is needed because this member hides the free function of the
  // same name.
  void ThrowDataCloneError(v8::Local<v8::String> message) override {
    internal::ThrowDataCloneError(isolate_,
                                  ToUtf8(FromV8String(isolate_, message)));
  }

  // V8ScriptValueSerializer::WriteHostObject: a DOMException is written as
  // its name and message; another platform object cannot be cloned.
  v8::Maybe<bool> WriteHostObject(v8::Isolate* isolate,
                                  v8::Local<v8::Object> object) override {
    std::string exception_name;
    std::string exception_message;
    if (ReadDOMException(isolate->GetCurrentContext(), object, &exception_name,
                         &exception_message)) {
      // ReadHostObject reads in this same order: tag, name, message. A change here needs the
      // matching change there.
      serializer_->WriteUint32(kDOMExceptionTag);
      WriteText(exception_name);
      WriteText(exception_message);
      return v8::Just(true);
    }
    // An Event, for example, gives "Event object could not be cloned."; "Object" is used when the
    // constructor's name cannot be converted.
    v8::String::Utf8Value name(isolate, object->GetConstructorName());
    internal::ThrowDataCloneError(
        isolate,
        std::string(*name ? *name : "Object") + " object could not be cloned.");
    // Nothing tells V8 that an exception is pending, which makes WriteValue fail and
    // StructuredClone return early.
    return v8::Nothing<bool>();
  }

 private:
  // The byte count goes first so that ReadText knows where the text ends: "abc" becomes the count
  // 3 and then three bytes.
  void WriteText(const std::string& text) {
    serializer_->WriteUint32(static_cast<uint32_t>(text.size()));
    serializer_->WriteRawBytes(text.data(), text.size());
  }

  v8::Isolate* const isolate_;
  v8::ValueSerializer* serializer_ = nullptr;
};

class DeserializerDelegate : public v8::ValueDeserializer::Delegate {
 public:
  void set_deserializer(v8::ValueDeserializer* deserializer) {
    deserializer_ = deserializer;
  }

  v8::MaybeLocal<v8::Object> ReadHostObject(v8::Isolate* isolate) override {
    uint32_t tag = 0;
    std::string name;
    std::string message;
    // Evaluation stops at the first failure, so the texts are read only after a matching tag, and
    // name before message.
    if (!deserializer_->ReadUint32(&tag) || tag != kDOMExceptionTag ||
        !ReadText(&name) || !ReadText(&message)) {
      isolate->ThrowException(v8::Exception::Error(
          ToV8String(isolate, "Unable to deserialize cloned data.")));
      return v8::MaybeLocal<v8::Object>();
    }
    return NewDOMException(isolate->GetCurrentContext(), name, message);
  }

 private:
  bool ReadText(std::string* text) {
    uint32_t size = 0;
    const void* data = nullptr;
    if (!deserializer_->ReadUint32(&size) ||
        !deserializer_->ReadRawBytes(size, &data)) {
      return false;
    }
    // ReadRawBytes returns a pointer into the serialized data, which StructuredClone frees at its
    // end, so the text is copied out.
    text->assign(static_cast<const char*>(data), size);
    return true;
  }

  v8::ValueDeserializer* deserializer_ = nullptr;
};

void StructuredClone(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!CheckArgumentCount(info, kInterface, kOperation, 1))
    return;
  // StructuredSerializeOptions: {transfer: sequence<object>}.
  std::vector<v8::Local<v8::ArrayBuffer>> transfer;
  // V8 returns undefined for an argument that was not passed, so a missing, undefined or null
  // options value all mean no transfer list.
  v8::Local<v8::Value> options = info[1];
  if (!options->IsNullOrUndefined()) {
    if (!options->IsObject()) {
      ThrowTypeError(isolate, FailedToExecute(kInterface, kOperation,
                                              "The provided value is not of "
                                              "type "
                                              "'StructuredSerializeOptions'."));
      return;
    }
    v8::Local<v8::Value> list;
    if (!options.As<v8::Object>()
             ->Get(context, ToV8String(isolate, "transfer"))
             .ToLocal(&list)) {
      return;
    }
    // Only undefined counts as absent; null goes on to the array check and is a TypeError.
    if (!list->IsUndefined()) {
      if (!list->IsArray()) {
        ThrowTypeError(isolate,
                       FailedToExecute(kInterface, kOperation,
                                       "Failed to read the 'transfer' "
                                       "property from "
                                       "'StructuredSerializeOptions': The "
                                       "provided value cannot be converted "
                                       "to a sequence."));
        return;
      }
      v8::Local<v8::Array> array = list.As<v8::Array>();
      // Each pass either appends one buffer or returns, so a buffer's place in |transfer| equals
      // its index in the page's array. Get can run a page's getter, whose exception ends the call.
      for (uint32_t i = 0; i < array->Length(); ++i) {
        v8::Local<v8::Value> item;
        if (!array->Get(context, i).ToLocal(&item))
          return;
        if (!item->IsObject()) {
          ThrowTypeError(isolate,
                         FailedToExecute(kInterface, kOperation,
                                         "Failed to read the 'transfer' "
                                         "property from "
                                         "'StructuredSerializeOptions': "
                                         "Failed to convert value to "
                                         "'object'."));
          return;
        }
        if (!item->IsArrayBuffer()) {
          ThrowDataCloneError(isolate, "Value at index " + std::to_string(i) +
                                           " does not have a transferable "
                                           "type.");
          return;
        }
        v8::Local<v8::ArrayBuffer> buffer = item.As<v8::ArrayBuffer>();
        // A repeated buffer would already be detached when its second turn to be copied came. For
        // [a, b, a] the error names index 2.
        for (size_t k = 0; k < transfer.size(); ++k) {
          if (transfer[k]->StrictEquals(buffer)) {
            ThrowDataCloneError(isolate, "ArrayBuffer at index " +
                                             std::to_string(i) +
                                             " is a duplicate of an earlier "
                                             "ArrayBuffer.");
            return;
          }
        }
        transfer.push_back(buffer);
      }
    }
  }
  SerializerDelegate delegate(isolate);
  v8::ValueSerializer serializer(isolate, &delegate);
  delegate.set_serializer(&serializer);
  // Registering the buffers before WriteValue makes the serializer write an id for each one
  // instead of its contents. The id is the position in |transfer|, which the deserializer is given
  // again below.
  for (size_t i = 0; i < transfer.size(); ++i)
    serializer.TransferArrayBuffer(static_cast<uint32_t>(i), transfer[i]);
  serializer.WriteHeader();
  bool wrote = false;
  // Returning here comes before the detach loop, so a failed write does not take the page's
  // buffers away.
  if (!serializer.WriteValue(context, info[0]).To(&wrote) || !wrote)
    return;
  // The clone's buffers take the bytes; the originals are detached.
  std::vector<v8::Local<v8::ArrayBuffer>> moved;
  // Every listed buffer is detached, even one that the cloned value does not refer to. |moved|
  // keeps the order of |transfer|, so the ids still match.
  for (const v8::Local<v8::ArrayBuffer>& buffer : transfer) {
    v8::Local<v8::ArrayBuffer> copy =
        v8::ArrayBuffer::New(isolate, buffer->ByteLength());
    if (buffer->ByteLength() > 0)
      std::memcpy(copy->Data(), buffer->Data(), buffer->ByteLength());
    // The length and bytes must be read before this, since a detached buffer has length 0.
    buffer->Detach();
    moved.push_back(copy);
  }
  // Release hands the memory over to this function. SerializerDelegate does not override the
  // allocation hooks, so it comes from realloc and is given back with free below.
  std::pair<uint8_t*, size_t> data = serializer.Release();
  DeserializerDelegate read_delegate;
  v8::ValueDeserializer deserializer(isolate, data.first, data.second,
                                     &read_delegate);
  read_delegate.set_deserializer(&deserializer);
  // The copies must be registered before ReadValue, which looks them up by id.
  for (size_t i = 0; i < moved.size(); ++i)
    deserializer.TransferArrayBuffer(static_cast<uint32_t>(i), moved[i]);
  v8::Local<v8::Value> clone;
  bool read = false;
  // The header has to be consumed before the value. On failure the return value stays unset, and
  // control still reaches the free below.
  if (deserializer.ReadHeader(context).To(&read) && read &&
      deserializer.ReadValue(context).ToLocal(&clone)) {
    info.GetReturnValue().Set(clone);
  }
  free(data.first);
}

int g_structured_clone_key;

}  // namespace

void InstallStructuredClone(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  // The address of g_structured_clone_key, not its value, identifies the template in the cache.
  DefineMethod(context, context->Global(), kOperation,
               CachedFunctionTemplate(isolate, &g_structured_clone_key, [=] {
                 // The empty signature means V8 does not check the receiver. The 1 is the
                 // function's visible length, and kThrow makes calling it with new a TypeError.
                 return v8::FunctionTemplate::New(
                     isolate, StructuredClone, v8::Local<v8::Value>(),
                     v8::Local<v8::Signature>(), 1,
                     v8::ConstructorBehavior::kThrow);
               }));
}

}  // namespace internal
}  // namespace cefsim
