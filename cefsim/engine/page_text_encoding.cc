// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// TextEncoder and TextDecoder as Blink has them (modules/encoding/
// text_encoder.cc, text_decoder.cc) for UTF-8, the one encoding the
// stand-in decodes here: its labels as the Encoding standard lists them,
// fatal, ignoreBOM and stream. Other labels Chromium knows are a
// RangeError here as unknown ones are there.
#include <cstring>
#include <string>

#include "cefsim/common/utf.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// Gives pages UTF-8 conversion both ways between JavaScript strings and byte arrays. The encoder's
// methods work from their arguments alone, while a decoder keeps a record under a private key on
// its object, written by ConstructDecoder and then read and updated by Decode. That record carries
// unfinished bytes and the byte order mark state from one streaming call to the next, and a call
// without stream ends the sequence. InstallTextEncoding puts both constructors on the global
// object, from templates whose signatures make V8 check the receiver.
v8::Local<v8::Private> DecoderKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::text-decoder"));
}

v8::Local<v8::Private> EncoderKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::text-encoder"));
}

// Takes its own copy of the label, which it trims and lowercases; the caller's text stays as the
// page wrote it for the error message.
bool IsUtf8Label(std::string label) {
  // ASCII whitespace around the label is ignored, and case.
  const char* kSpace = " \t\n\f\r";
  const size_t begin = label.find_first_not_of(kSpace);
  // Nothing but whitespace names no encoding, and the substr below needs a valid start.
  if (begin == std::string::npos)
    return false;
  // For two spaces, "UTF-8" and a newline, begin is 2 and the last kept index is 6, so 6 - 2 + 1 =
  // 5 characters remain.
  label = label.substr(begin, label.find_last_not_of(kSpace) - begin + 1);
  // Only A to Z are folded, so the result does not depend on the locale and no other character can
  // turn into a match.
  for (char& c : label) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  for (const char* known :
       {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8",
        "x-unicode20utf8"}) {
    if (label == known)
      return true;
  }
  return false;
}

// --- TextEncoder -----------------------------------------------------------

void ConstructEncoder(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!CheckConstructCall(info, "TextEncoder"))
    return;
  info.This()
      ->SetPrivate(isolate->GetCurrentContext(), EncoderKey(isolate),
                   v8::True(isolate))
      .Check();
}

void GetUtf8Name(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(ToV8String(info.GetIsolate(), "utf-8"));
}

// The argument (a USVString, "" when missing) as UTF-16 units.
bool ReadUsvString(const v8::FunctionCallbackInfo<v8::Value>& info,
                   int index,
                   String16* out) {
  v8::Isolate* isolate = info.GetIsolate();
  // |out| is left as it was here, so callers pass in an empty string to get "" for a missing
  // argument.
  if (info.Length() <= index || info[index]->IsUndefined())
    return true;
  v8::Local<v8::String> text;
  // The conversion can run the page's own toString and throw. False therefore means that an
  // exception is pending and the caller must simply return.
  if (!info[index]->ToString(isolate->GetCurrentContext()).ToLocal(&text))
    return false;
  // Length counts UTF-16 units, which are copied as they are, lone surrogates included; replacing
  // those is left to the callers. No terminator is written, because the buffer has room for
  // exactly these units.
  out->resize(text->Length());
  if (!out->empty()) {
    text->Write(isolate, reinterpret_cast<uint16_t*>(&(*out)[0]), 0, -1,
                v8::String::NO_NULL_TERMINATION);
  }
  return true;
}

// The bytes are copied into a new buffer that the array covers in full, so |bytes| may go away
// afterwards. Empty input gives a zero-length array.
v8::Local<v8::Uint8Array> NewBytes(v8::Isolate* isolate,
                                   const std::string& bytes) {
  v8::Local<v8::ArrayBuffer> buffer =
      v8::ArrayBuffer::New(isolate, bytes.size());
  if (!bytes.empty())
    std::memcpy(buffer->Data(), bytes.data(), bytes.size());
  return v8::Uint8Array::New(buffer, 0, bytes.size());
}

void Encode(const v8::FunctionCallbackInfo<v8::Value>& info) {
  String16 text;
  if (!ReadUsvString(info, 0, &text))
    return;
  std::string bytes;
  Utf16ToUtf8(text.data(), text.size(), &bytes);  // Lone surrogates: U+FFFD.
  info.GetReturnValue().Set(NewBytes(info.GetIsolate(), bytes));
}

// encodeInto(source, destination): whole code points while they fit.
void EncodeInto(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!CheckArgumentCount(info, "TextEncoder", "encodeInto", 2))
    return;
  String16 text;
  // The text is converted before the destination's pointer and length are taken, because a page's
  // toString may detach or resize that buffer.
  if (!ReadUsvString(info, 0, &text))
    return;
  if (!info[1]->IsUint8Array()) {
    ThrowArgumentNotOfType(isolate, "TextEncoder", "encodeInto", 2,
                           "Uint8Array");
    return;
  }
  v8::Local<v8::Uint8Array> destination = info[1].As<v8::Uint8Array>();
  // The view may start partway into its buffer, so its offset is added and |room| counts the
  // view's bytes, not the buffer's.
  uint8_t* out = static_cast<uint8_t*>(destination->Buffer()->Data()) +
                 destination->ByteOffset();
  const size_t room = destination->ByteLength();
  size_t read = 0;
  size_t written = 0;
  // |read| counts UTF-16 units and |written| counts bytes. With "a" followed by U+1F600 and room
  // for 4 bytes, "a" fits, but the next 4 bytes would make 5, so the result is read 1 and written
  // 1.
  while (read < text.size()) {
    char32_t code_point = text[read];
    size_t units = 1;
    if (code_point >= 0xD800 && code_point <= 0xDBFF &&
        read + 1 < text.size() && text[read + 1] >= 0xDC00 &&
        text[read + 1] <= 0xDFFF) {
      // Each surrogate supplies ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      code_point =
          0x10000 + ((code_point - 0xD800) << 10) + (text[read + 1] - 0xDC00);
      units = 2;
    } else if (code_point >= 0xD800 && code_point <= 0xDFFF) {
      // A surrogate without its partner becomes the replacement character: three bytes written for
      // one unit read.
      code_point = 0xFFFD;
    }
    std::string bytes;
    AppendUtf8(code_point, &bytes);
    // The check comes before the copy, so a code point is never split and nothing is written past
    // the view. Shorter characters later in the text are not tried.
    if (written + bytes.size() > room)
      break;
    std::memcpy(out + written, bytes.data(), bytes.size());
    written += bytes.size();
    read += units;
  }
  // Both counts are returned so that the page can carry on from source unit |read| with a fresh
  // destination.
  v8::Local<v8::Object> result = v8::Object::New(isolate);
  result
      ->CreateDataProperty(context, ToV8String(isolate, "read"),
                           v8::Number::New(isolate, static_cast<double>(read)))
      .Check();
  result
      ->CreateDataProperty(
          context, ToV8String(isolate, "written"),
          v8::Number::New(isolate, static_cast<double>(written)))
      .Check();
  info.GetReturnValue().Set(result);
}

// --- TextDecoder -----------------------------------------------------------

// The decoder's record {fatal, ignoreBOM, pending, bomSeen}; |pending| holds
// the bytes of a sequence a streaming call left unfinished, as a string of
// Latin-1 units.
v8::Local<v8::Object> DecoderRecord(
    const v8::FunctionCallbackInfo<v8::Value>& info) {
  // Callers must test the result with IsEmpty before they use it as a record.
  return PrivateRecord(info.GetIsolate()->GetCurrentContext(), info.This(),
                       DecoderKey(info.GetIsolate()));
}

void ConstructDecoder(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!CheckConstructCall(info, "TextDecoder"))
    return;
  std::string label = "utf-8";
  // Only a missing or undefined label selects the default; any other value is converted to a
  // string, so null becomes "null" and is rejected below.
  if (info.Length() > 0 && !info[0]->IsUndefined()) {
    v8::Local<v8::String> text;
    if (!info[0]->ToString(context).ToLocal(&text))
      return;
    label = ToUtf8(FromV8String(isolate, text));
  }
  // TextDecoderOptions, read in order: fatal, ignoreBOM.
  bool flags[2] = {false, false};
  v8::Local<v8::Value> options = info[1];
  if (!options->IsNullOrUndefined()) {
    if (!options->IsObject()) {
      ThrowTypeError(isolate,
                     FailedToExecute("TextDecoder", nullptr,
                                     "The provided value is not of type "
                                     "'TextDecoderOptions'."));
      return;
    }
    // The order of the names is visible to a page through getters, and it must match the use of
    // flags[0] and flags[1] below.
    const char* kMembers[] = {"fatal", "ignoreBOM"};
    for (int i = 0; i < 2; ++i) {
      v8::Local<v8::Value> value;
      if (!options.As<v8::Object>()
               ->Get(context, ToV8String(isolate, kMembers[i]))
               .ToLocal(&value)) {
        return;
      }
      // Any truthy value switches the flag on; this conversion runs no page code and cannot throw.
      flags[i] = value->BooleanValue(isolate);
    }
  }
  // The label is judged only after the options have been read, so an exception from an options
  // getter comes before this RangeError.
  if (!IsUtf8Label(label)) {
    isolate->ThrowException(v8::Exception::RangeError(
        ToV8String(isolate, FailedToExecute("TextDecoder", nullptr,
                                            "The encoding label provided ('" +
                                                label + "') is invalid.")
                                .c_str())));
    return;
  }
  // The record is made after all the checks, so a constructor call that fails attaches no state. A
  // new decoder starts with no pending bytes and no byte order mark seen.
  v8::Local<v8::Object> record = NewRecord(isolate);
  SetRecordField(context, record, "fatal", v8::Boolean::New(isolate, flags[0]));
  SetRecordField(context, record, "ignoreBOM",
                 v8::Boolean::New(isolate, flags[1]));
  SetRecordField(context, record, "pending", v8::String::Empty(isolate));
  SetRecordField(context, record, "bomSeen", v8::False(isolate));
  info.This()->SetPrivate(context, DecoderKey(isolate), record).Check();
}

// One getter serves both flags: the field's name is a template argument, so each instantiation is
// a plain callback that needs no data value.
template <const char* kName>
void GetDecoderFlag(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = DecoderRecord(info);
  if (!record.IsEmpty()) {
    info.GetReturnValue().Set(
        RecordField(info.GetIsolate()->GetCurrentContext(), record, kName));
  }
}

// These are named arrays because a string literal cannot be a template argument. The text must
// equal the field names that ConstructDecoder stores.
constexpr char kFatal[] = "fatal";
constexpr char kIgnoreBom[] = "ignoreBOM";

// How many bytes at the end of |bytes| start a sequence that more bytes
// could still finish.
size_t UnfinishedTail(const std::string& bytes) {
  const size_t size = bytes.size();
  // Three bytes back is enough, since the longest sequence has four bytes and an unfinished one
  // lacks at least the last.
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const uint8_t lead = static_cast<uint8_t>(bytes[size - back]);
    if ((lead & 0xC0) == 0x80)
      continue;  // A continuation byte: look further back.
    // The lead byte tells the sequence's length. Bytes that cannot start a longer sequence, such
    // as ASCII, C0, C1 and F5 upwards, count as 1 and so are not held back.
    size_t needed = lead >= 0xF0 && lead <= 0xF4   ? 4
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                                                   : 1;
    // The sequence already has all its bytes, so there is nothing to wait for.
    if (needed <= back)
      return 0;
    // The bytes after the lead must be ones that can follow it.
    std::string probe = bytes.substr(size - back);
    // Fills the missing places with a continuation byte and asks whether the whole could be valid.
    // For E2 82 the probe is E2 82 80, which is valid, so 2 bytes are kept.
    probe.append(needed - back, '\x80');
    // After E0 the second byte must be at least A0, and after F0 at least 90, so the filler 80
    // would wrongly reject a lone lead. A second byte that has already arrived is left alone and
    // judged as it is.
    if (lead == 0xE0)
      probe[1] = back > 1 ? probe[1] : '\xA0';
    if (lead == 0xF0)
      probe[1] = back > 1 ? probe[1] : '\x90';
    // A tail that no further byte could repair gives 0, so it is decoded at once rather than held
    // back.
    return IsValidUtf8(probe.data(), probe.size()) ? back : 0;
  }
  // Reached when the input is empty or the bytes looked at are all continuation bytes with no
  // lead.
  return 0;
}

// Joins the bytes held from the last call to the new input, holds back an unfinished end when
// streaming, then validates, drops a byte order mark, converts and stores the state for the next
// call.
void Decode(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> record = DecoderRecord(info);
  if (record.IsEmpty()) {
    ThrowTypeError(isolate, "Illegal invocation");
    return;
  }
  std::string bytes;
  v8::Local<v8::Value> input = info[0];
  if (input->IsArrayBufferView()) {
    v8::Local<v8::ArrayBufferView> view = input.As<v8::ArrayBufferView>();
    // CopyContents copies just the part of the buffer that the view covers, whatever the view's
    // element type.
    bytes.resize(view->ByteLength());
    if (!bytes.empty())
      view->CopyContents(&bytes[0], bytes.size());
  } else if (input->IsArrayBuffer()) {
    v8::Local<v8::ArrayBuffer> buffer = input.As<v8::ArrayBuffer>();
    bytes.assign(static_cast<const char*>(buffer->Data()),
                 buffer->ByteLength());
  } else if (!input->IsUndefined()) {
    ThrowTypeError(isolate, FailedToExecute("TextDecoder", "decode",
                                            "The provided value is not of "
                                            "type '(ArrayBuffer or "
                                            "ArrayBufferView)'."));
    return;
  }
  bool stream = false;
  v8::Local<v8::Value> options = info[1];
  if (options->IsObject()) {
    v8::Local<v8::Value> value;
    if (!options.As<v8::Object>()
             ->Get(context, ToV8String(isolate, "stream"))
             .ToLocal(&value)) {
      return;
    }
    stream = value->BooleanValue(isolate);
  }
  v8::Local<v8::String> pending_text =
      RecordField(context, record, "pending").As<v8::String>();
  // Each Latin-1 unit of the stored string is one byte, so its length is the byte count and bytes
  // from 80 to FF come back unchanged.
  std::string pending(pending_text->Length(), '\0');
  if (!pending.empty()) {
    pending_text->WriteOneByte(isolate, reinterpret_cast<uint8_t*>(&pending[0]),
                               0, -1, v8::String::NO_NULL_TERMINATION);
  }
  // The held bytes go in front. If E2 82 was kept and AC arrives now, the three together decode as
  // U+20AC.
  bytes = pending + bytes;
  std::string tail;
  // Without stream no more bytes will come, so an unfinished end stays in |bytes| and counts as
  // malformed input.
  if (stream) {
    const size_t keep = UnfinishedTail(bytes);
    tail = bytes.substr(bytes.size() - keep);
    bytes.resize(bytes.size() - keep);
  }
  const bool fatal = RecordField(context, record, "fatal")->IsTrue();
  // This runs after the tail is cut off, so a character split between two streaming calls is not
  // an error. A failure clears the state first, and the decoder can then be used for new input.
  if (fatal && !IsValidUtf8(bytes.data(), bytes.size())) {
    SetRecordField(context, record, "pending", v8::String::Empty(isolate));
    SetRecordField(context, record, "bomSeen", v8::False(isolate));
    ThrowTypeError(isolate, FailedToExecute("TextDecoder", "decode",
                                            "The encoded data was not "
                                            "valid."));
    return;
  }
  // The BOM is left out once, at the start of the stream.
  size_t start = 0;
  if (!RecordField(context, record, "bomSeen")->IsTrue() && !bytes.empty()) {
    // ignoreBOM true means the mark is kept in the output, not removed. A mark split between
    // streaming calls still matches: EF alone is held as pending, which leaves |bytes| empty and
    // this block skipped until the rest arrives.
    if (!RecordField(context, record, "ignoreBOM")->IsTrue() &&
        bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      start = 3;
    }
    if (bytes.size() >= 3 || !stream)
      SetRecordField(context, record, "bomSeen", v8::True(isolate));
  }
  String16 text;
  Utf8ToUtf16(bytes.data() + start, bytes.size() - start, &text);
  // Stored on every successful call; when not streaming |tail| is empty, so this also clears what
  // was held before.
  SetRecordField(context, record, "pending",
                 v8::String::NewFromOneByte(
                     isolate, reinterpret_cast<const uint8_t*>(tail.data()),
                     v8::NewStringType::kNormal, static_cast<int>(tail.size()))
                     .ToLocalChecked());
  // The sequence has ended, so the next call looks for a byte order mark again.
  if (!stream)
    SetRecordField(context, record, "bomSeen", v8::False(isolate));
  // The length is passed explicitly, so zero characters in the text do not cut it short.
  info.GetReturnValue().Set(
      v8::String::NewFromTwoByte(
          isolate, reinterpret_cast<const uint16_t*>(text.data()),
          v8::NewStringType::kNormal, static_cast<int>(text.size()))
          .ToLocalChecked());
}

// Only the addresses of these two are used, as cache keys, so each template needs a variable of
// its own.
int g_encoder_key;
int g_decoder_key;

// The signature makes V8 throw a TypeError when the function is called on an object not created
// from that template. |length| is what the page sees as the function's length, and kThrow forbids
// calling it with new.
v8::Local<v8::FunctionTemplate> Function(v8::Isolate* isolate,
                                         v8::FunctionCallback call,
                                         v8::Local<v8::Signature> signature,
                                         int length) {
  return v8::FunctionTemplate::New(isolate, call, v8::Local<v8::Value>(),
                                   signature, length,
                                   v8::ConstructorBehavior::kThrow);
}

v8::Local<v8::FunctionTemplate> EncoderTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_encoder_key, [isolate] {
    v8::Local<v8::FunctionTemplate> encoder =
        NewInterfaceTemplate(isolate, "TextEncoder", ConstructEncoder, 0);
    v8::Local<v8::Signature> signature = v8::Signature::New(isolate, encoder);
    v8::Local<v8::ObjectTemplate> prototype = encoder->PrototypeTemplate();
    // Without a setter the attribute is read-only.
    prototype->SetAccessorProperty(
        ToV8String(isolate, "encoding"),
        Function(isolate, GetUtf8Name, signature, 0));
    prototype->Set(ToV8String(isolate, "encode"),
                   Function(isolate, Encode, signature, 0));
    // The 2 matches the two arguments that EncodeInto insists on, while encode shows 0 because its
    // argument is optional.
    prototype->Set(ToV8String(isolate, "encodeInto"),
                   Function(isolate, EncodeInto, signature, 2));
    SetToStringTag(isolate, prototype, "TextEncoder");
    return encoder;
  });
}

// Built like the encoder's template but with its own signature, so a decoder method cannot be
// called on an encoder.
v8::Local<v8::FunctionTemplate> DecoderTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_decoder_key, [isolate] {
    v8::Local<v8::FunctionTemplate> decoder =
        NewInterfaceTemplate(isolate, "TextDecoder", ConstructDecoder, 0);
    v8::Local<v8::Signature> signature = v8::Signature::New(isolate, decoder);
    v8::Local<v8::ObjectTemplate> prototype = decoder->PrototypeTemplate();
    prototype->SetAccessorProperty(
        ToV8String(isolate, "encoding"),
        Function(isolate, GetUtf8Name, signature, 0));
    prototype->SetAccessorProperty(
        ToV8String(isolate, "fatal"),
        Function(isolate, GetDecoderFlag<kFatal>, signature, 0));
    prototype->SetAccessorProperty(
        ToV8String(isolate, "ignoreBOM"),
        Function(isolate, GetDecoderFlag<kIgnoreBom>, signature, 0));
    prototype->Set(ToV8String(isolate, "decode"),
                   Function(isolate, Decode, signature, 0));
    SetToStringTag(isolate, prototype, "TextDecoder");
    return decoder;
  });
}

}  // namespace

void InstallTextEncoding(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  const struct {
    const char* name;
    v8::Local<v8::FunctionTemplate> interface_template;
  } kInterfaces[] = {
      {"TextEncoder", EncoderTemplate(isolate)},
      {"TextDecoder", DecoderTemplate(isolate)},
  };
  for (const auto& entry : kInterfaces) {
    v8::Local<v8::Function> constructor;
    // The templates are shared through the cache, but GetFunction yields the constructor belonging
    // to this context. On failure the remaining entries are not installed.
    if (!entry.interface_template->GetFunction(context).ToLocal(&constructor))
      return;
    // DontEnum keeps the constructors out of for-in loops over the global, while a page can still
    // replace or delete them.
    context->Global()
        ->DefineOwnProperty(context, ToV8String(isolate, entry.name),
                            constructor, v8::DontEnum)
        .Check();
  }
}

}  // namespace internal
}  // namespace cefsim
