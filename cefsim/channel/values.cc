// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/channel/values.h"

#include <cmath>
#include <set>
#include <vector>

#include "cefsim/channel/channel.h"

namespace cefsim {
namespace channel {
namespace {

// Encodes a CEF list and what is nested in it into a WireWriter, and decodes it back from a
// WireReader. Writing goes from WriteList to WriteListAt, which hands its entries to WriteEntry;
// that one calls back into WriteListAt or WriteDictionary for a container, and the reading side
// mirrors this path. The recursion passes down a depth that CheckDepth bounds, and an error string
// that is set through Fail where the failure is found and passed up untouched. When a call returns
// false the payload or the target container may be partly filled, so the caller has to drop it.
bool Fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

// Declared ahead because WriteEntry and the two container writers call each other.
bool WriteDictionary(WireWriter& writer,
                     CefRefPtr<CefDictionaryValue> dictionary,
                     int depth,
                     std::string* error);
bool WriteListAt(WireWriter& writer,
                 CefRefPtr<CefListValue> list,
                 int depth,
                 std::string* error);

// Lists take indices and dictionaries keys; both have the same getters.
template <typename Container, typename Key>
bool WriteEntry(WireWriter& writer,
                Container& container,
                const Key& key,
                int depth,
                std::string* error) {
  // The enumerator itself is the type byte on the wire, and ReadEntry switches on the same
  // enumerators, so both ends must agree on the numbering of CefValueType.
  const CefValueType type = container->GetType(key);
  switch (type) {
    case VTYPE_NULL:
      writer.U8(type);
      return true;
    case VTYPE_BOOL:
      writer.U8(type);
      writer.U8(container->GetBool(key) ? 1 : 0);
      return true;
    case VTYPE_INT:
      writer.U8(type);
      writer.I32(container->GetInt(key));
      return true;
    case VTYPE_DOUBLE:
      writer.U8(type);
      writer.F64(container->GetDouble(key));
      return true;
    case VTYPE_STRING:
      writer.U8(type);
      // UTF-8, as base::Value keeps it and Mojo carries it.
      writer.Utf8(container->GetString(key).ToString());
      return true;
    case VTYPE_BINARY: {
      // A null binary is treated as one of size 0; the buffer is sized first and then filled by a
      // single GetData call from offset 0.
      CefRefPtr<CefBinaryValue> binary = container->GetBinary(key);
      const size_t size = binary ? binary->GetSize() : 0;
      std::vector<char> bytes(size);
      if (size)
        binary->GetData(bytes.data(), size, 0);
      writer.U8(type);
      writer.Bytes(bytes.data(), size);
      return true;
    }
    case VTYPE_DICTIONARY:
      // The type byte goes out before the nested call checks the depth, so a refusal for depth
      // leaves that byte in the payload.
      writer.U8(type);
      return WriteDictionary(writer, container->GetDictionary(key), depth + 1,
                             error);
    case VTYPE_LIST:
      writer.U8(type);
      return WriteListAt(writer, container->GetList(key), depth + 1, error);
    case VTYPE_INVALID:
      break;
  }
  // VTYPE_INVALID breaks out of the switch to reach this. The switch has no default, so a value
  // outside the listed cases ends here too.
  return Fail(error, "a value of no type");
}

// The outermost list is depth 0 and a list inside it depth 1, so a container at exactly
// kMaxValueDepth still passes and the next one down fails. Writer and reader share this check, so
// neither accepts a nesting the other refuses.
bool CheckDepth(int depth, std::string* error) {
  if (depth > kMaxValueDepth) {
    return Fail(error, "values nested deeper than " +
                           std::to_string(kMaxValueDepth) + " levels");
  }
  return true;
}

bool WriteListAt(WireWriter& writer,
                 CefRefPtr<CefListValue> list,
                 int depth,
                 std::string* error) {
  if (!CheckDepth(depth, error))
    return false;
  // A null list is written like an empty one, as a count of 0.
  const size_t size = list ? list->GetSize() : 0;
  writer.U32(static_cast<uint32_t>(size));
  // Once the writer overflows, further entries would add nothing, so the loop stops early. The
  // result is still true, with fewer entries than the count says: callers must look at
  // overflowed() before they use the payload.
  for (size_t i = 0; i < size && !writer.overflowed(); ++i) {
    if (!WriteEntry(writer, list, i, depth, error))
      return false;
  }
  return true;
}

bool WriteDictionary(WireWriter& writer,
                     CefRefPtr<CefDictionaryValue> dictionary,
                     int depth,
                     std::string* error) {
  if (!CheckDepth(depth, error))
    return false;
  CefDictionaryValue::KeyList keys;
  if (dictionary)
    dictionary->GetKeys(keys);
  writer.U32(static_cast<uint32_t>(keys.size()));
  // Each entry is its key as counted UTF-8 and then the type byte and content from WriteEntry, in
  // the order GetKeys gave. The loop ends early on overflow and still returns true, as in
  // WriteListAt.
  for (const CefString& key : keys) {
    if (writer.overflowed())
      break;
    writer.Utf8(key.ToString());
    if (!WriteEntry(writer, dictionary, key, depth, error))
      return false;
  }
  return true;
}

bool ReadDictionaryInto(WireReader& reader,
                        CefRefPtr<CefDictionaryValue> dictionary,
                        int depth,
                        std::string* error);
bool ReadListAt(WireReader& reader,
                CefRefPtr<CefListValue> list,
                int depth,
                std::string* error);

// Reads one type byte and the content WriteEntry puts after it. A value is set on the container
// only once its bytes are read and checked, so a refused entry is never stored under its key.
template <typename Container, typename Key>
bool ReadEntry(WireReader& reader,
               Container& container,
               const Key& key,
               int depth,
               std::string* error) {
  uint8_t type = 0;
  if (!reader.U8(&type))
    return Fail(error, "a value runs past the frame");
  switch (type) {
    case VTYPE_NULL:
      container->SetNull(key);
      return true;
    case VTYPE_BOOL: {
      uint8_t flag = 0;
      // Only the two bytes WriteEntry produces are accepted, so a bool has a single encoding.
      if (!reader.U8(&flag) || flag > 1)
        return Fail(error, "a bool that is neither 0 nor 1");
      container->SetBool(key, flag == 1);
      return true;
    }
    case VTYPE_INT: {
      int32_t value = 0;
      if (!reader.I32(&value))
        return Fail(error, "an int runs past the frame");
      container->SetInt(key, value);
      return true;
    }
    case VTYPE_DOUBLE: {
      double value = 0;
      if (!reader.F64(&value))
        return Fail(error, "a double runs past the frame");
      // CEF's values hold none, and the stand-in's SetDouble stops on one:
      // a peer that sends one is refused, not obeyed.
      if (!std::isfinite(value))
        return Fail(error, "a double that is not finite");
      container->SetDouble(key, value);
      return true;
    }
    case VTYPE_STRING: {
      std::string text;
      if (!reader.Utf8(&text))
        return Fail(error, "a string runs past the frame");
      container->SetString(key, CefString(text));
      return true;
    }
    case VTYPE_BINARY: {
      std::string bytes;
      if (!reader.Bytes(&bytes))
        return Fail(error, "a binary runs past the frame");
      // CEF has no empty binary value.
      if (bytes.empty())
        return Fail(error, "an empty binary");
      // The size is at least 1 here, so CefBinaryValue::Create returns a value and not null.
      container->SetBinary(key,
                           CefBinaryValue::Create(bytes.data(), bytes.size()));
      return true;
    }
    case VTYPE_DICTIONARY: {
      // The nested dictionary is filled completely before it is attached, so a failure inside it
      // leaves nothing half-read under this key. Lists below work the same way.
      CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
      if (!ReadDictionaryInto(reader, dictionary, depth + 1, error))
        return false;
      container->SetDictionary(key, dictionary);
      return true;
    }
    case VTYPE_LIST: {
      CefRefPtr<CefListValue> list = CefListValue::Create();
      if (!ReadListAt(reader, list, depth + 1, error))
        return false;
      container->SetList(key, list);
      return true;
    }
    // VTYPE_INVALID lands here as well, since no case above names it.
    default:
      return Fail(error, "unknown value type " + std::to_string(type));
  }
}

bool ReadListAt(WireReader& reader,
                CefRefPtr<CefListValue> list,
                int depth,
                std::string* error) {
  if (!CheckDepth(depth, error))
    return false;
  // With 10 bytes left a count of 10 passes and 11 is refused, which keeps the SetSize below in
  // proportion to the payload received.
  uint32_t count = 0;
  // Every entry takes at least its type byte.
  if (!reader.U32(&count) || count > reader.remaining())
    return Fail(error, "a list runs past the frame");
  // New entries go after those already in the list: with 2 present and a count of 3, the size
  // becomes 5 and indices 2 to 4 are filled. Nested lists are freshly created and start at 0. If
  // an entry fails, the list keeps its new size and the entries set so far.
  const size_t first = list->GetSize();
  // Sized once, as a list read from IPC is: growing it entry by entry would
  // hold the old and the new storage at once.
  if (count > 0)
    list->SetSize(first + count);
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadEntry(reader, list, first + i, depth, error))
      return false;
  }
  return true;
}

bool ReadDictionaryInto(WireReader& reader,
                        CefRefPtr<CefDictionaryValue> dictionary,
                        int depth,
                        std::string* error) {
  if (!CheckDepth(depth, error))
    return false;
  // The 5 is the 4-byte key length plus the type byte. With 12 bytes left, 12 / 5 allows 2 entries
  // and a count of 3 is refused. Dividing what is left avoids a product that could wrap.
  uint32_t count = 0;
  // Every entry takes at least a key count and a type byte.
  if (!reader.U32(&count) || count > reader.remaining() / 5)
    return Fail(error, "a dictionary runs past the frame");
  // A repeated key is refused rather than left to overwrite the first value. Keys are compared as
  // their raw UTF-8 bytes, before the conversion to CefString.
  std::set<std::string> seen;
  for (uint32_t i = 0; i < count; ++i) {
    std::string key;
    if (!reader.Utf8(&key))
      return Fail(error, "a dictionary key runs past the frame");
    if (!seen.insert(key).second)
      return Fail(error, "a dictionary key appears twice");
    if (!ReadEntry(reader, dictionary, CefString(key), depth, error))
      return false;
  }
  return true;
}

}  // namespace

bool WriteList(WireWriter& writer,
               CefRefPtr<CefListValue> list,
               std::string* error) {
  return WriteListAt(writer, list, 0, error);
}

// Reading ends after the last counted entry. Bytes behind it stay in the reader, where remaining()
// and at_end() show them.
bool ReadListInto(WireReader& reader,
                  CefRefPtr<CefListValue> list,
                  std::string* error) {
  return ReadListAt(reader, list, 0, error);
}

}  // namespace channel
}  // namespace cefsim
