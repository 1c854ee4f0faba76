// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CEF 108's value rules that the product and hosts rely on: which handles
// stay valid, what is moved and what copied, what the stored data becomes.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cefsim/test_api/browser.h"
#include "cefsim/test_api/render_process.h"
#include "cefsim/test_api/sent_messages.h"
#include "include/cef_process_message.h"
#include "include/cef_values.h"
#include "tests/cefsim/test_app.h"

namespace {

using cefsim_test::CefsimTest;

using ValuesTest = CefsimTest;

// The size comes from the string object, not from a search for a terminator, so bytes of zero
// inside it would be kept.
CefRefPtr<CefBinaryValue> Bytes(const std::string& bytes) {
  return CefBinaryValue::Create(bytes.data(), bytes.size());
}

// Handles into one entry of a parent and the containers under it: the entry
// holds a list, which holds a dictionary, which holds a binary.
struct EntryHandles {
  CefRefPtr<CefListValue> list;
  CefRefPtr<CefDictionaryValue> dictionary;
  CefRefPtr<CefBinaryValue> binary;
  CefRefPtr<CefValue> value;

  // Gives the four answers in one vector, ordered list, dictionary, binary, value. A single
  // comparison then covers the whole chain, and a failure prints which handle differs.
  std::vector<bool> Validity() const {
    return {list->IsValid(), dictionary->IsValid(), binary->IsValid(),
            value->IsValid()};
  }
};

// Builds a list whose index 0 is a dictionary with the bytes "abc" and n = 1. The returned list
// belongs to no parent yet, so storing it moves it in together with everything below it.
CefRefPtr<CefListValue> ListHoldingDictionaryHoldingBinary() {
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  dictionary->SetBinary("bytes", Bytes("abc"));
  dictionary->SetInt("n", 1);
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // The dictionary must be filled before this. Storing it moves the data into the list and leaves
  // the local handle invalid, so later setters on it would fail.
  list->SetDictionary(0, dictionary);
  return list;
}

// Works down from a list of the shape built above, which must still be valid. The value is passed
// in separately because it comes from the parent, and the parent may be a list or a dictionary.
EntryHandles HandlesOf(CefRefPtr<CefListValue> list,
                       CefRefPtr<CefValue> value) {
  EntryHandles handles;
  handles.list = list;
  handles.dictionary = list->GetDictionary(0);
  handles.binary = handles.dictionary->GetBinary("bytes");
  handles.value = value;
  return handles;
}

// What an invalid handle does: every setter fails, every getter gives its
// default.
void ExpectDead(const EntryHandles& handles) {
  // Each call here would succeed or give something other than the default on the live data, so
  // stale contents showing through would be noticed. "n" holds 1, for example, while a dead handle
  // must give 0.
  EXPECT_FALSE(handles.list->SetInt(0, 1));
  EXPECT_FALSE(handles.list->SetSize(3));
  EXPECT_EQ(0u, handles.list->GetSize());
  EXPECT_EQ(VTYPE_INVALID, handles.list->GetType(0));
  EXPECT_EQ(nullptr, handles.list->Copy());
  EXPECT_FALSE(handles.dictionary->SetInt("n", 2));
  EXPECT_EQ(0, handles.dictionary->GetInt("n"));
  EXPECT_FALSE(handles.dictionary->HasKey("n"));
  char byte = 0;
  EXPECT_EQ(0u, handles.binary->GetSize());
  EXPECT_EQ(0u, handles.binary->GetData(&byte, 1, 0));
  // The value still returns a list handle that can be called, but that handle is invalid as well.
  EXPECT_FALSE(handles.value->GetList()->IsValid());
}

// One operation on the parent, and whether it ends the life of the entry at index 1.
struct LetGoCase {
  const char* name;
  // Takes the test's own pointer by reference, so that root_released can set it to null. With a
  // copy, the test would still hold the parent and nothing would be released.
  std::function<void(CefRefPtr<CefListValue>&)> act;
  bool lets_go;
};

// Names the case in test listings.
void PrintTo(const LetGoCase& c, std::ostream* os) {
  *os << c.name;
}

class ListLetsGoTest : public CefsimTest,
                       public testing::WithParamInterface<LetGoCase> {};

// The entry at index 1 of a list; references into it and everything under it
// become invalid exactly when the list lets go of it.
TEST_P(ListLetsGoTest, ReferencesLiveAsLongAsTheEntry) {
  const LetGoCase& c = GetParam();
  CefRefPtr<CefListValue> parent = CefListValue::Create();
  // The entries at 0 and 2 surround the one under test, so cases can shrink the list to either
  // side of it or change a neighbour.
  parent->SetInt(0, 7);
  parent->SetList(1, ListHoldingDictionaryHoldingBinary());
  parent->SetString(2, "after");
  // References are taken at each depth before the operation, together with a value that refers to
  // the same entry.
  const EntryHandles handles =
      HandlesOf(parent->GetList(1), parent->GetValue(1));
  ASSERT_EQ((std::vector<bool>{true, true, true, true}), handles.Validity());
  EXPECT_TRUE(handles.list->IsOwned());
  EXPECT_TRUE(handles.value->IsOwned());

  // After this the parent may be null, as in root_released, so the checks below go through the
  // handles alone.
  c.act(parent);
  if (c.lets_go) {
    EXPECT_EQ((std::vector<bool>{false, false, false, false}),
              handles.Validity());
    ExpectDead(handles);
  } else {
    // Valid is not enough: the old contents must still be readable through the handles taken
    // before the operation.
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), handles.Validity());
    EXPECT_EQ(1, handles.dictionary->GetInt("n"));
    EXPECT_EQ(3u, handles.binary->GetSize());
  }
}

// The list has three entries. SetSize(1) keeps only index 0 and so drops the entry, SetSize(2)
// keeps indices 0 and 1, and Remove(3) is just past the end and fails. Storing the entry over
// itself also lets go: GetList(1) is a reference, so a copy is stored and the original data is
// discarded.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ListLetsGoTest,
    testing::Values(
        LetGoCase{"remove", [](auto& p) { EXPECT_TRUE(p->Remove(1)); }, true},
        LetGoCase{"clear", [](auto& p) { EXPECT_TRUE(p->Clear()); }, true},
        LetGoCase{"shrink_past_it", [](auto& p) { EXPECT_TRUE(p->SetSize(1)); },
                  true},
        LetGoCase{"overwrite_with_null",
                  [](auto& p) { EXPECT_TRUE(p->SetNull(1)); }, true},
        LetGoCase{"overwrite_with_int",
                  [](auto& p) { EXPECT_TRUE(p->SetInt(1, 5)); }, true},
        LetGoCase{
            "overwrite_with_list",
            [](auto& p) { EXPECT_TRUE(p->SetList(1, CefListValue::Create())); },
            true},
        LetGoCase{
            "overwrite_with_value",
            [](auto& p) { EXPECT_TRUE(p->SetValue(1, CefValue::Create())); },
            true},
        LetGoCase{"overwrite_with_a_copy_of_itself",
                  [](auto& p) { EXPECT_TRUE(p->SetList(1, p->GetList(1))); },
                  true},
        LetGoCase{"root_released", [](auto& p) { p = nullptr; }, true},
        LetGoCase{"grow", [](auto& p) { EXPECT_TRUE(p->SetSize(10)); }, false},
        LetGoCase{"shrink_to_keep_it",
                  [](auto& p) { EXPECT_TRUE(p->SetSize(2)); }, false},
        LetGoCase{"overwrite_another_entry",
                  [](auto& p) { EXPECT_TRUE(p->SetNull(2)); }, false},
        LetGoCase{"remove_past_the_end",
                  [](auto& p) { EXPECT_FALSE(p->Remove(3)); }, false}),
    [](const testing::TestParamInfo<LetGoCase>& info) {
      return std::string(info.param.name);
    });

// The counterpart for an entry stored under a key, with the operation again taking the parent
// pointer by reference.
struct DictionaryLetGoCase {
  const char* name;
  std::function<void(CefRefPtr<CefDictionaryValue>&)> act;
  bool lets_go;
};

void PrintTo(const DictionaryLetGoCase& c, std::ostream* os) {
  *os << c.name;
}

class DictionaryLetsGoTest
    : public CefsimTest,
      public testing::WithParamInterface<DictionaryLetGoCase> {};

// Follows the same steps as the list test with a dictionary as the parent. "entry" is the one
// referred to, and "other" is there to be overwritten without affecting it.
TEST_P(DictionaryLetsGoTest, ReferencesLiveAsLongAsTheEntry) {
  const DictionaryLetGoCase& c = GetParam();
  CefRefPtr<CefDictionaryValue> parent = CefDictionaryValue::Create();
  parent->SetList("entry", ListHoldingDictionaryHoldingBinary());
  parent->SetBool("other", true);
  const EntryHandles handles =
      HandlesOf(parent->GetList("entry"), parent->GetValue("entry"));
  ASSERT_EQ((std::vector<bool>{true, true, true, true}), handles.Validity());

  c.act(parent);
  if (c.lets_go) {
    EXPECT_EQ((std::vector<bool>{false, false, false, false}),
              handles.Validity());
    ExpectDead(handles);
  } else {
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), handles.Validity());
  }
}

// A dictionary has no size to set, so the harmless cases are a write to another key and a failed
// removal of a key that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Table,
    DictionaryLetsGoTest,
    testing::Values(
        DictionaryLetGoCase{
            "remove", [](auto& p) { EXPECT_TRUE(p->Remove("entry")); }, true},
        DictionaryLetGoCase{"clear", [](auto& p) { EXPECT_TRUE(p->Clear()); },
                            true},
        DictionaryLetGoCase{"overwrite_with_null",
                            [](auto& p) { EXPECT_TRUE(p->SetNull("entry")); },
                            true},
        DictionaryLetGoCase{"overwrite_with_dictionary",
                            [](auto& p) {
                              EXPECT_TRUE(p->SetDictionary(
                                  "entry", CefDictionaryValue::Create()));
                            },
                            true},
        DictionaryLetGoCase{"overwrite_with_value",
                            [](auto& p) {
                              EXPECT_TRUE(
                                  p->SetValue("entry", CefValue::Create()));
                            },
                            true},
        DictionaryLetGoCase{"root_released", [](auto& p) { p = nullptr; },
                            true},
        DictionaryLetGoCase{"overwrite_another_key",
                            [](auto& p) { EXPECT_TRUE(p->SetNull("other")); },
                            false},
        DictionaryLetGoCase{"remove_a_missing_key",
                            [](auto& p) { EXPECT_FALSE(p->Remove("none")); },
                            false}),
    [](const testing::TestParamInfo<DictionaryLetGoCase>& info) {
      return std::string(info.param.name);
    });

// Storing a container: from a new handle the data moves in and the handle is
// invalid; from a reference into another parent the data is copied.
TEST_F(ValuesTest, NewContainersMoveInAndOwnedOnesAreCopied) {
  // One way of storing a container. Each function stores at index 0 of the target and returns the
  // handle it used, so the loop can look at what became of it.
  struct Case {
    const char* name;
    // Also the expected validity of the source afterwards: a reference stays valid because its
    // data was copied, and a new handle does not.
    bool from_reference;
    // Stores a container holding the int 1 at index 0 of |target|, returns
    // the handle it stored.
    std::function<CefRefPtr<CefBaseRefCounted>(CefRefPtr<CefListValue> other,
                                               CefRefPtr<CefListValue> target)>
        store;
  };
  auto list_with_one = [] {
    CefRefPtr<CefListValue> list = CefListValue::Create();
    list->SetInt(0, 1);
    return list;
  };
  // The key "0" plays the part of index 0 in the list.
  auto dictionary_with_one = [] {
    CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
    dictionary->SetInt("0", 1);
    return dictionary;
  };
  // The reference cases first store the container in another parent and read it back, since only a
  // handle obtained that way is owned. The binary cases hold the single byte 1.
  const Case cases[] = {
      {"new list", false,
       [&](auto, auto target) {
         CefRefPtr<CefListValue> list = list_with_one();
         EXPECT_TRUE(target->SetList(0, list));
         return CefRefPtr<CefBaseRefCounted>(list.get());
       }},
      {"list of another parent", true,
       [&](auto other, auto target) {
         other->SetList(0, list_with_one());
         CefRefPtr<CefListValue> list = other->GetList(0);
         EXPECT_TRUE(target->SetList(0, list));
         return CefRefPtr<CefBaseRefCounted>(list.get());
       }},
      {"new dictionary", false,
       [&](auto, auto target) {
         CefRefPtr<CefDictionaryValue> dictionary = dictionary_with_one();
         EXPECT_TRUE(target->SetDictionary(0, dictionary));
         return CefRefPtr<CefBaseRefCounted>(dictionary.get());
       }},
      {"dictionary of another parent", true,
       [&](auto other, auto target) {
         other->SetDictionary(0, dictionary_with_one());
         CefRefPtr<CefDictionaryValue> dictionary = other->GetDictionary(0);
         EXPECT_TRUE(target->SetDictionary(0, dictionary));
         return CefRefPtr<CefBaseRefCounted>(dictionary.get());
       }},
      {"new binary", false,
       [&](auto, auto target) {
         CefRefPtr<CefBinaryValue> binary = Bytes("\x01");
         EXPECT_TRUE(target->SetBinary(0, binary));
         return CefRefPtr<CefBaseRefCounted>(binary.get());
       }},
      {"binary of another parent", true,
       [&](auto other, auto target) {
         other->SetBinary(0, Bytes("\x01"));
         CefRefPtr<CefBinaryValue> binary = other->GetBinary(0);
         EXPECT_TRUE(target->SetBinary(0, binary));
         return CefRefPtr<CefBaseRefCounted>(binary.get());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<CefListValue> other = CefListValue::Create();
    CefRefPtr<CefListValue> target = CefListValue::Create();
    // Held as the common base type so that one signature serves lists, dictionaries and binaries.
    // The dynamic casts below find out which it is.
    CefRefPtr<CefBaseRefCounted> source = c.store(other, target);
    // A separate copy of what was stored, taken before the source is touched, to compare the
    // target with afterwards.
    CefRefPtr<CefValue> before = target->GetValue(0)->Copy();
    // A source that is still valid is changed: the target keeps its copy.
    bool source_valid = false;
    if (auto* list = dynamic_cast<CefListValue*>(source.get())) {
      source_valid = list->IsValid();
      // On a moved source this write fails and changes nothing. On a reference it changes the
      // other parent's data, which the target must not show.
      list->SetInt(0, 99);
    } else if (auto* dictionary =
                   dynamic_cast<CefDictionaryValue*>(source.get())) {
      source_valid = dictionary->IsValid();
      dictionary->SetInt("0", 99);
    } else if (auto* binary = dynamic_cast<CefBinaryValue*>(source.get())) {
      source_valid = binary->IsValid();
      // The binary is not written to, so its size stands in for the change: 1 byte while valid, 0
      // once the data has moved away.
      EXPECT_EQ(source_valid ? 1u : 0u, binary->GetSize());
    }
    EXPECT_EQ(c.from_reference, source_valid);
    EXPECT_TRUE(target->GetValue(0)->IsEqual(before));
    EXPECT_TRUE(target->GetValue(0)->IsOwned());
    // Lets go of the data behind a reference. The target must not depend on it, so the comparison
    // is repeated.
    other->Clear();
    EXPECT_TRUE(target->GetValue(0)->IsEqual(before));
  }
}

// A list moved into a parent keeps the references taken from it before: they
// follow the data, and go when the new parent lets go of it.
TEST_F(ValuesTest, ReferencesFollowAMovedContainer) {
  CefRefPtr<CefListValue> list = ListHoldingDictionaryHoldingBinary();
  // Taken before the move, while the list still has no parent.
  CefRefPtr<CefDictionaryValue> inner = list->GetDictionary(0);
  CefRefPtr<CefDictionaryValue> parent = CefDictionaryValue::Create();
  ASSERT_TRUE(parent->SetList("moved", list));
  EXPECT_FALSE(list->IsValid());
  ASSERT_TRUE(inner->IsValid());
  // The write goes through the old reference and is read through the new parent. Finding 5 there
  // shows that both reach the same data and that no copy was made on the way.
  inner->SetInt("n", 5);
  EXPECT_EQ(5, parent->GetList("moved")->GetDictionary(0)->GetInt("n"));
  parent->Remove("moved");
  EXPECT_FALSE(inner->IsValid());
}

// Moving a list into itself or into something it contains would make a cycle. The test tries this
// through a value, directly and through a child, and then checks that the refusals changed
// nothing.
TEST_F(ValuesTest, RefusesToMoveAContainerInsideItself) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetList(0, CefListValue::Create());
  CefRefPtr<CefListValue> child = list->GetList(0);
  CefRefPtr<CefValue> value = CefValue::Create();
  // The value holds the list itself, so storing the value in the list below is the same request in
  // another form.
  value->SetList(list);
  EXPECT_FALSE(list->SetValue(1, value));
  EXPECT_FALSE(list->SetList(1, list));
  // The child already lies inside the list, so this would put the list beneath itself.
  EXPECT_FALSE(child->SetList(0, list));
  EXPECT_TRUE(list->IsValid());
  // A refused store does not pad either: index 1 was asked for twice, yet the list still has its
  // one entry.
  EXPECT_EQ(1u, list->GetSize());
  // A reference is copied, so it may go anywhere, even below itself.
  EXPECT_TRUE(child->SetList(0, child));
  EXPECT_EQ(VTYPE_LIST, child->GetType(0));
}

// SetValue of a CefValue holding a container: the container moves (its
// handle goes invalid), the value then refers to where it was stored, and
// overwriting that entry invalidates the value and every reference to it.
TEST_F(ValuesTest, ValueHoldingAContainerMovesWithIt) {
  // A kind of container and the kind of parent it is stored in, giving six combinations of three
  // by two.
  struct Case {
    const char* name;
    CefValueType type;
    // Called twice for each case: once for the value that is stored, and once for a fresh equal
    // value to compare the stored contents with.
    std::function<CefRefPtr<CefValue>()> make;
    bool into_dictionary;
  };
  const auto value_with_list = [] {
    CefRefPtr<CefListValue> list = CefListValue::Create();
    list->SetString(0, "x");
    CefRefPtr<CefValue> value = CefValue::Create();
    value->SetList(list);
    return value;
  };
  const auto value_with_dictionary = [] {
    CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
    dictionary->SetString("k", "x");
    CefRefPtr<CefValue> value = CefValue::Create();
    value->SetDictionary(dictionary);
    return value;
  };
  const auto value_with_binary = [] {
    CefRefPtr<CefValue> value = CefValue::Create();
    value->SetBinary(Bytes("xyz"));
    return value;
  };
  const Case cases[] = {
      {"list into list", VTYPE_LIST, value_with_list, false},
      {"list into dictionary", VTYPE_LIST, value_with_list, true},
      {"dictionary into list", VTYPE_DICTIONARY, value_with_dictionary, false},
      {"dictionary into dictionary", VTYPE_DICTIONARY, value_with_dictionary,
       true},
      {"binary into list", VTYPE_BINARY, value_with_binary, false},
      {"binary into dictionary", VTYPE_BINARY, value_with_binary, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<CefValue> value = c.make();
    // The container handle the value held, as the caller would hold it.
    std::function<bool()> original_valid;
    // The handle types share no validity call that this loop could use, so each branch wraps its
    // own in a function. The capture is by value and keeps the handle alive beyond the branch.
    if (c.type == VTYPE_LIST) {
      CefRefPtr<CefListValue> held = value->GetList();
      EXPECT_FALSE(held->IsOwned());
      original_valid = [held] { return held->IsValid(); };
    } else if (c.type == VTYPE_DICTIONARY) {
      CefRefPtr<CefDictionaryValue> held = value->GetDictionary();
      EXPECT_FALSE(held->IsOwned());
      original_valid = [held] { return held->IsValid(); };
    } else {
      CefRefPtr<CefBinaryValue> held = value->GetBinary();
      EXPECT_FALSE(held->IsOwned());
      original_valid = [held] { return held->IsValid(); };
    }
    EXPECT_FALSE(value->IsOwned());

    // Both parents are made for each case, but only the one chosen by into_dictionary is used.
    CefRefPtr<CefListValue> list_parent = CefListValue::Create();
    CefRefPtr<CefDictionaryValue> dictionary_parent =
        CefDictionaryValue::Create();
    CefRefPtr<CefValue> stored;
    if (c.into_dictionary) {
      ASSERT_TRUE(dictionary_parent->SetValue("slot", value));
      stored = dictionary_parent->GetValue("slot");
    } else {
      ASSERT_TRUE(list_parent->SetValue(0, value));
      stored = list_parent->GetValue(0);
    }
    // The handle the value held before is dead, while the value itself lives on and now counts as
    // owned by the parent.
    EXPECT_FALSE(original_valid());
    EXPECT_TRUE(value->IsValid());
    EXPECT_TRUE(value->IsOwned());
    EXPECT_TRUE(stored->IsOwned());
    EXPECT_EQ(c.type, value->GetType());
    // IsSame means that both refer to one piece of data, not just to equal contents. The
    // comparison after it shows that the contents survived the move.
    EXPECT_TRUE(value->IsSame(stored));
    EXPECT_TRUE(value->IsEqual(c.make()));

    // Replaces the container with an int, which lets go of the data that both value and stored
    // refer to.
    if (c.into_dictionary)
      dictionary_parent->SetInt("slot", 0);
    else
      list_parent->SetInt(0, 0);
    EXPECT_FALSE(value->IsValid());
    EXPECT_FALSE(stored->IsValid());
  }
}

// Storing the container itself while a value holds it invalidates both.
TEST_F(ValuesTest, StoringTheContainerAValueHoldsInvalidatesTheValue) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetList(list);
  CefRefPtr<CefListValue> target = CefListValue::Create();
  // The list is stored through its own handle, so the value is not told where the data went. It
  // becomes invalid instead of following, unlike when the value itself is stored.
  ASSERT_TRUE(target->SetList(0, list));
  EXPECT_FALSE(list->IsValid());
  EXPECT_FALSE(value->IsValid());
  // An invalid value cannot be stored, and the failed attempt at index 1 does not lengthen the
  // target.
  EXPECT_FALSE(target->SetValue(1, value));
  EXPECT_EQ(1u, target->GetSize());
}

// Simple data is always copied, in and out.
TEST_F(ValuesTest, SimpleValuesAreCopies) {
  CefRefPtr<CefValue> number = CefValue::Create();
  number->SetDouble(5.5);
  CefRefPtr<CefListValue> list = CefListValue::Create();
  ASSERT_TRUE(list->SetValue(0, number));
  // Changed after storing, so the 5.5 still found in the list shows that the list took a copy.
  number->SetInt(4);
  EXPECT_EQ(5.5, list->GetDouble(0));
  CefRefPtr<CefValue> out = list->GetValue(0);
  // The same check in the other direction: overwriting the entry leaves the value read from it
  // earlier at 5.5. As a copy, it is valid and not owned.
  list->SetInt(0, 9);
  EXPECT_TRUE(out->IsValid());
  EXPECT_FALSE(out->IsOwned());
  EXPECT_EQ(5.5, out->GetDouble());
  EXPECT_TRUE(number->IsValid());
}

// Tables the two flags for values from different sources, then checks that a value returns the
// same handle it was given.
TEST_F(ValuesTest, OwnedAndReadOnlyFlags) {
  struct Row {
    const char* name;
    std::function<CefRefPtr<CefValue>()> make;
    bool owned;
    bool read_only;
  };
  // Ownership depends on whether the value refers to data inside a parent. A list entry gives an
  // owned value, while an int entry gives a plain copy that is not.
  const Row rows[] = {
      {"new value", [] { return CefValue::Create(); }, false, false},
      {"value holding a new list",
       [] {
         CefRefPtr<CefValue> value = CefValue::Create();
         value->SetList(CefListValue::Create());
         return value;
       },
       false, false},
      // Binary data cannot be changed through a value.
      {"value holding a new binary",
       [] {
         CefRefPtr<CefValue> value = CefValue::Create();
         value->SetBinary(Bytes("b"));
         return value;
       },
       false, true},
      {"value of a list's list entry",
       [] {
         CefRefPtr<CefListValue> parent = CefListValue::Create();
         parent->SetList(0, CefListValue::Create());
         // The parent is local to this function and goes away on return, so validity has to be
         // checked here. The ownership flag is read later, after the parent's release, and still
         // says owned.
         CefRefPtr<CefValue> value = parent->GetValue(0);
         EXPECT_TRUE(value->IsValid());
         return value;
       },
       true, false},
      {"value of a list's int entry",
       [] {
         CefRefPtr<CefListValue> parent = CefListValue::Create();
         parent->SetInt(0, 1);
         return parent->GetValue(0);
       },
       false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CefRefPtr<CefValue> value = row.make();
    EXPECT_EQ(row.owned, value->IsOwned());
    EXPECT_EQ(row.read_only, value->IsReadOnly());
  }

  // A value hands out the very handle it holds, unowned.
  CefRefPtr<CefBinaryValue> binary = Bytes("b");
  CefRefPtr<CefListValue> list = CefListValue::Create();
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetBinary(binary);
  // The raw pointers are compared, so an equal but newly made handle would not pass.
  EXPECT_EQ(binary.get(), value->GetBinary().get());
  EXPECT_FALSE(value->GetBinary()->IsOwned());
  // Each Set call replaces what the value held before, so one value serves for the three kinds in
  // turn.
  value->SetList(list);
  EXPECT_EQ(list.get(), value->GetList().get());
  EXPECT_FALSE(value->GetList()->IsOwned());
  value->SetDictionary(dictionary);
  EXPECT_EQ(dictionary.get(), value->GetDictionary().get());
  EXPECT_FALSE(value->GetDictionary()->IsOwned());
  // Lists and dictionaries stay changeable after being held by a value, unlike a value with binary
  // data, which reports itself read-only.
  EXPECT_FALSE(list->IsReadOnly());
  EXPECT_FALSE(dictionary->IsReadOnly());
}

TEST_F(ValuesTest, SettingPastTheEndPadsWithNulls) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // Index 3 in an empty list makes the size 4, with indices 0 to 2 filled in as null.
  EXPECT_TRUE(list->SetString(3, "x"));
  ASSERT_EQ(4u, list->GetSize());
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(VTYPE_NULL, list->GetType(i)) << i;
  EXPECT_EQ(VTYPE_STRING, list->GetType(3));
  EXPECT_EQ(VTYPE_INVALID, list->GetType(4));
  // A null pointer marks an index past the end, whereas an entry that holds null gives a real
  // value of the null type.
  EXPECT_EQ(nullptr, list->GetValue(4));
  // From size 4, storing at index 6 pads 4 and 5 and gives size 7. Index 6 is null for another
  // reason: a newly created value is null itself.
  EXPECT_TRUE(list->SetValue(6, CefValue::Create()));
  EXPECT_EQ(7u, list->GetSize());
  EXPECT_EQ(VTYPE_NULL, list->GetType(5));
  EXPECT_EQ(VTYPE_NULL, list->GetType(6));
}

// CEF's getters check the type first: no int is read as a double.
TEST_F(ValuesTest, GettersOfTheWrongTypeGiveDefaults) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetInt(0, 7);
  list->SetDouble(1, 2.5);
  list->SetBool(2, true);
  EXPECT_EQ(7, list->GetInt(0));
  // The entry holds the int 7, and the answer is 0.0 and not 7.0. The int getter treats the double
  // 2.5 in the same way and gives 0 instead of 2.
  EXPECT_EQ(0.0, list->GetDouble(0));
  EXPECT_EQ(0, list->GetInt(1));
  EXPECT_FALSE(list->GetBool(0));
  EXPECT_EQ("", list->GetString(2).ToString());
  // Scalar getters have a zero or empty default, but the list getter answers a mismatch with null.
  EXPECT_EQ(nullptr, list->GetList(0));
  CefRefPtr<CefValue> value = list->GetValue(0);
  // A value taken out of the list follows the same rule as the list.
  EXPECT_EQ(0.0, value->GetDouble());
}

// Strings are kept in UTF-8, so ill-formed UTF-16 is mended when stored;
// dictionary keys too, which sort by their UTF-8 bytes.
TEST_F(ValuesTest, StringsAreStoredAsUtf8) {
  struct Case {
    const char* name;
    std::u16string stored;
    std::u16string read;
  };
  // An unpaired surrogate becomes one U+FFFD, so a reversed pair becomes two. A proper pair, an
  // embedded NUL and an empty string come back unchanged. The first literal is split before b
  // because b is a hexadecimal digit, and the escape would otherwise swallow it.
  const Case cases[] = {
      {"lone high",
       std::u16string(u"a\xD800"
                      u"b",
                      3),
       u"a\uFFFDb"},
      {"lone low at the end", std::u16string(u"a\xDC00", 2), u"a\uFFFD"},
      {"reversed pair", std::u16string(u"\xDC00\xD800", 2), u"\uFFFD\uFFFD"},
      {"pair", u"\U0001F600", u"\U0001F600"},
      {"nul", std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
      {"empty", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CefString text(c.stored);
    CefRefPtr<CefValue> value = CefValue::Create();
    value->SetString(text);
    EXPECT_EQ(c.read, value->GetString().ToString16());
    CefRefPtr<CefListValue> list = CefListValue::Create();
    list->SetString(0, text);
    EXPECT_EQ(c.read, list->GetString(0).ToString16());
    CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
    // Uses the text as both key and value, so one entry shows what happens to each.
    dictionary->SetString(text, text);
    CefDictionaryValue::KeyList keys;
    dictionary->GetKeys(keys);
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(c.read, keys[0].ToString16());
    // The lookup uses the mended text and finds the entry that was stored under the ill-formed
    // key.
    EXPECT_EQ(c.read, dictionary->GetString(c.read).ToString16());
  }

  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  // Inserted in the reverse of the expected order. By UTF-16 units D83D would come before FFFF,
  // but by UTF-8 bytes EF comes before F0, so the emoji must be last.
  dictionary->SetNull(u"\U0001F600");  // F0 9F 98 80; D83D DE00 in UTF-16.
  dictionary->SetNull(u"\uFFFF");      // EF BF BF.
  dictionary->SetNull(u"z");
  CefDictionaryValue::KeyList keys;
  dictionary->GetKeys(keys);
  ASSERT_EQ(3u, keys.size());
  EXPECT_EQ(u"z", keys[0].ToString16());
  EXPECT_EQ(u"\uFFFF", keys[1].ToString16());
  EXPECT_EQ(u"\U0001F600", keys[2].ToString16());
}

// CEF's base::Value has no room for NaN or the infinities: a debug build
// stops, and so does the stand-in, in every setter.
TEST(ValuesDeathTest, NonFiniteDoublesStop) {
  // This style runs the test binary again for each death check rather than just forking, which is
  // the more reliable choice when other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const double kNonFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
  for (double number : kNonFinite) {
    SCOPED_TRACE(number);
    // The pattern is matched against the error output of the process that dies, so stopping for
    // some other reason does not pass.
    EXPECT_DEATH(CefValue::Create()->SetDouble(number), "non-finite");
    EXPECT_DEATH(CefListValue::Create()->SetDouble(0, number), "non-finite");
    EXPECT_DEATH(CefDictionaryValue::Create()->SetDouble("k", number),
                 "non-finite");
  }
}

TEST_F(ValuesTest, FiniteDoublesAreKeptExactly) {
  // Values that a lossy path would spoil: a zero with a sign, the smallest and largest magnitudes,
  // and 0.1 + 0.2, which is 0.30000000000000004 and would become 0.3 if rounded to a few digits.
  const double kFinite[] = {-0.0, std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(), 0.1 + 0.2};
  CefRefPtr<CefListValue> list = CefListValue::Create();
  for (size_t i = 0; i < std::size(kFinite); ++i)
    ASSERT_TRUE(list->SetDouble(i, kFinite[i]));
  // Read back in a second loop, after the list has grown to its full size, so later insertions are
  // shown to leave earlier entries alone.
  for (size_t i = 0; i < std::size(kFinite); ++i) {
    EXPECT_EQ(kFinite[i], list->GetDouble(i));
    // Needed for the first entry, because -0.0 and 0.0 compare as equal.
    EXPECT_EQ(std::signbit(kFinite[i]), std::signbit(list->GetDouble(i)));
  }
}

TEST_F(ValuesTest, CopyIsDeepAndIsEqualComparesDeeply) {
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, "x");
  list->SetDouble(1, 0.5);
  // The list moves into the dictionary here, so later access goes through GetList and not through
  // the local handle.
  dictionary->SetList("items", list);
  dictionary->SetNull("none");

  CefRefPtr<CefDictionaryValue> copy = dictionary->Copy(false);
  EXPECT_FALSE(copy->IsOwned());
  EXPECT_TRUE(copy->IsEqual(dictionary));
  EXPECT_FALSE(copy->IsSame(dictionary));
  // Changes a string one level down. A copy that shared the nested list would change the original
  // as well, and the two would still be equal.
  copy->GetList("items")->SetString(0, "y");
  EXPECT_FALSE(copy->IsEqual(dictionary));
  EXPECT_EQ("x", dictionary->GetList("items")->GetString(0).ToString());

  CefRefPtr<CefValue> a = CefValue::Create();
  CefRefPtr<CefValue> b = CefValue::Create();
  EXPECT_TRUE(a->IsEqual(b));  // Both null.
  EXPECT_FALSE(a->IsSame(b));  // Simple values are never the same.
  // Both now hold the number one, but as an int and a double, and the comparison does not convert
  // between them.
  a->SetInt(1);
  b->SetDouble(1);
  EXPECT_FALSE(a->IsEqual(b));  // Types differ.
}

// Copy(true) leaves out empty dictionaries, also those that only held empty
// dictionaries, but keeps empty lists and what lists hold.
TEST_F(ValuesTest, CopyExcludingEmptyChildrenDropsOnlyEmptyDictionaries) {
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  dictionary->SetDictionary("empty", CefDictionaryValue::Create());
  CefRefPtr<CefDictionaryValue> holds_empty = CefDictionaryValue::Create();
  // Only becomes empty once its own empty child is left out, so leaving out children has to be
  // decided from the inside outwards.
  holds_empty->SetDictionary("inner", CefDictionaryValue::Create());
  dictionary->SetDictionary("holds_empty", holds_empty);
  dictionary->SetList("empty_list", CefListValue::Create());
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // An empty dictionary as a list element. Dropping it would shift or remove list positions, and
  // the copy must still have it at index 0.
  list->SetDictionary(0, CefDictionaryValue::Create());
  dictionary->SetList("list", list);
  dictionary->SetInt("n", 1);

  CefRefPtr<CefDictionaryValue> copy = dictionary->Copy(true);
  CefDictionaryValue::KeyList keys;
  copy->GetKeys(keys);
  std::vector<std::string> names;
  for (const CefString& key : keys)
    names.push_back(key.ToString());
  // Keys come back sorted, which fixes the order here. Both "empty" and "holds_empty" are gone.
  EXPECT_EQ((std::vector<std::string>{"empty_list", "list", "n"}), names);
  EXPECT_EQ(VTYPE_DICTIONARY, copy->GetList("list")->GetType(0));
}

using ProcessMessageTest = CefsimTest;

// A new message starts with an empty argument list that is its own and not a copy, so writes
// through the handle reach the message. Copying the message gives equal but separate arguments.
TEST_F(ProcessMessageTest, NewMessageHasAnUnownedListAndCopiesAreOthers) {
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create("TriggerClientEvent");
  EXPECT_EQ("TriggerClientEvent", message->GetName().ToString());
  EXPECT_TRUE(message->IsValid());
  EXPECT_FALSE(message->IsReadOnly());
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  ASSERT_TRUE(arguments);
  EXPECT_FALSE(arguments->IsOwned());
  EXPECT_EQ(0u, arguments->GetSize());
  // The same list each time.
  arguments->SetInt(0, 5);
  EXPECT_EQ(5, message->GetArgumentList()->GetInt(0));

  CefRefPtr<CefProcessMessage> copy = message->Copy();
  EXPECT_NE(message.get(), copy.get());
  // Setting an argument on the copy is not tried here; IsSame below is what shows that its list is
  // separate data.
  EXPECT_EQ(message->GetName(), copy->GetName());
  EXPECT_TRUE(copy->GetArgumentList()->IsEqual(arguments));
  EXPECT_FALSE(copy->GetArgumentList()->IsSame(arguments));
}

// A frame takes the arguments out of the message it sends: the message and
// every handle into its arguments are invalid after. The frame passes on
// what the browser process gets: the same arguments, read-only.
TEST_F(ProcessMessageTest, SendingTakesTheArgumentsAway) {
  // Where the main frame lives, which frame sends, and whether the message is passed on. The
  // arguments must be taken from the sender in each case, even when nothing arrives.
  struct Case {
    const char* name;
    cefsim::MainFrame main_frame;
    bool through_main;
    bool arrives;
  };
  // A message sent through a remote main frame does not arrive. The sub-frame row uses the same
  // kind of main frame but sends from the other frame, and there it does.
  const Case cases[] = {
      {"local frame", cefsim::MainFrame::kLocal, true, true},
      {"remote frame", cefsim::MainFrame::kRemote, true, false},
      {"sub-frame", cefsim::MainFrame::kRemote, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cefsim::SentMessageRecorder recorder;
    // A reference to the recorder's own list, so its size can be read again after each send
    // without fetching it anew.
    const std::vector<cefsim::SentMessage>& passed_on = recorder.messages();
    CefRefPtr<cefsim_test::TestApp> app(new cefsim_test::TestApp());
    {
      cefsim::RenderProcess process(app);
      process.Start();
      CefRefPtr<cefsim::Browser> browser =
          process.CreateBrowser(1, c.main_frame);
      CefRefPtr<cefsim::Frame> frame =
          c.through_main ? browser->main_frame() : browser->frames()[1];

      CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("ev");
      CefRefPtr<CefListValue> arguments = message->GetArgumentList();
      arguments->SetString(0, "name");
      arguments->SetList(1, ListHoldingDictionaryHoldingBinary());
      // Taken before sending, to show that nested references die along with the argument list.
      CefRefPtr<CefListValue> inner = arguments->GetList(1);
      frame->SendProcessMessage(PID_BROWSER, message);

      EXPECT_FALSE(message->IsValid());
      EXPECT_FALSE(arguments->IsValid());
      EXPECT_FALSE(inner->IsValid());
      EXPECT_EQ(nullptr, message->Copy());
      // An assertion and not an expectation, because the checks below read entry 0, which must
      // exist.
      ASSERT_EQ(c.arrives ? 1u : 0u, passed_on.size());
      if (c.arrives) {
        CefRefPtr<CefProcessMessage> received = passed_on[0].message;
        EXPECT_EQ(frame.get(), passed_on[0].frame.get());
        EXPECT_EQ(PID_BROWSER, passed_on[0].target);
        EXPECT_EQ("ev", received->GetName().ToString());
        EXPECT_TRUE(received->IsValid());
        EXPECT_TRUE(received->IsReadOnly());
        CefRefPtr<CefListValue> got = received->GetArgumentList();
        EXPECT_EQ("name", got->GetString(0).ToString());
        EXPECT_EQ(
            3u,
            got->GetList(1)->GetDictionary(0)->GetBinary("bytes")->GetSize());
        EXPECT_FALSE(got->SetInt(0, 1));
        // Read-only reaches down into nested containers, so the inner list obtained from the
        // arguments refuses changes too.
        EXPECT_FALSE(got->GetList(1)->SetInt(0, 1));
        EXPECT_TRUE(got->GetList(1)->IsReadOnly());
        // A copy is the receiver's own to change.
        CefRefPtr<CefListValue> copy = got->Copy();
        EXPECT_FALSE(copy->IsReadOnly());
        EXPECT_TRUE(copy->SetInt(0, 1));
      }
      // Sending it again sends nothing.
      frame->SendProcessMessage(PID_BROWSER, message);
      // The count is unchanged: the first send left the message invalid, so there was nothing left
      // to pass on.
      EXPECT_EQ(c.arrives ? 1u : 0u, passed_on.size());
      recorder.Take();
      process.CloseBrowser(browser);
    }
  }
}

}  // namespace
