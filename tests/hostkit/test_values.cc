// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/hostkit/test_values.h"

namespace hostkit_test {

// Builds CEF values and process messages from plain C++ data, so that a test can write a whole
// argument tree as one nested expression. The scalar builders wrap a single value, and the
// container builders take values that are already built and place them in order. Message fills a
// message's argument list the same way, and ClientEventMessage puts the event's name and argument
// count in front before handing over to it.
CefRefPtr<CefValue> Null() {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetNull();
  return value;
}

CefRefPtr<CefValue> Bool(bool b) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetBool(b);
  return value;
}

CefRefPtr<CefValue> Int(int i) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetInt(i);
  return value;
}

CefRefPtr<CefValue> Double(double d) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDouble(d);
  return value;
}

CefRefPtr<CefValue> String(const std::u16string& s) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetString(CefString(s));
  return value;
}

CefRefPtr<CefListValue> ListOf(const ValueList& elements) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // Indexes rise from 0, so the list grows by one slot at a time and keeps the order of
  // |elements|.
  for (size_t i = 0; i < elements.size(); ++i)
    list->SetValue(i, elements[i]);
  return list;
}

CefRefPtr<CefValue> List(const ValueList& elements) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetList(ListOf(elements));
  return value;
}

CefRefPtr<CefValue> Dictionary(const Members& members) {
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  // |members| is a vector of pairs, so a repeated key is not rejected: it is set again, and the
  // later value replaces the earlier one.
  for (const auto& member : members)
    dictionary->SetValue(CefString(member.first), member.second);
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(dictionary);
  return value;
}

CefRefPtr<CefValue> Binary(const std::string& bytes) {
  CefRefPtr<CefValue> value = CefValue::Create();
  // The explicit size keeps zero bytes inside |bytes|.
  value->SetBinary(CefBinaryValue::Create(bytes.data(), bytes.size()));
  return value;
}

CefRefPtr<CefValue> Nested(int depth, CefRefPtr<CefValue> leaf) {
  CefRefPtr<CefValue> value = leaf;
  // Wraps from the inside out: depth 2 around x gives [[x]], and depth 0 returns |leaf| itself.
  for (int i = 0; i < depth; ++i)
    value = List({value});
  return value;
}

CefRefPtr<CefProcessMessage> Message(const std::string& name,
                                     const ValueList& entries) {
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(CefString(name));
  // This is the message's own list, so writing to it fills the message and nothing has to be set
  // back.
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  for (size_t i = 0; i < entries.size(); ++i)
    list->SetValue(i, entries[i]);
  return message;
}

CefRefPtr<CefProcessMessage> ClientEventMessage(
    const std::u16string& event_name,
    const ValueList& arguments) {
  // The count covers the arguments only, not these two leading entries: "chat" with Int(1) gives
  // ["chat", 1, 1].
  ValueList entries = {String(event_name),
                       Int(static_cast<int>(arguments.size()))};
  // The arguments follow as entries of their own from index 2, not wrapped in a list.
  entries.insert(entries.end(), arguments.begin(), arguments.end());
  return Message("TriggerClientEvent", entries);
}

}  // namespace hostkit_test
