// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The bounds of the events in progress (message/bounds.h), through real page
// scripts: the bytes of an event's strings, and one budget of elements and
// bytes shared by an event and the events its array getters raise.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/cef_browser.h"
#include "message/bounds.h"
#include "message/trigger_client_event.h"
#include "tests/subprocess/support/bridge_fixture.h"

namespace {

using testing_support::PageBridgeTest;

// A message's entries in short: "name N" for the event name's UTF-8 bytes,
// then "string N" (bytes), "list N" (elements), "null" or the type number.
std::vector<std::string> Shape(CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  const std::string name =
      list->GetString(trigger_client_event::kEventNameIndex).ToString();
  std::vector<std::string> shape = {"name " + std::to_string(name.size())};
  for (size_t i = trigger_client_event::kFirstArgumentIndex;
       i < list->GetSize(); ++i) {
    switch (list->GetType(i)) {
      case VTYPE_NULL:
        shape.push_back("null");
        break;
      case VTYPE_STRING:
        shape.push_back("string " +
                        std::to_string(list->GetString(i).ToString().size()));
        break;
      case VTYPE_LIST:
        shape.push_back("list " + std::to_string(list->GetList(i)->GetSize()));
        break;
      default:
        shape.push_back("type " + std::to_string(list->GetType(i)));
    }
  }
  return shape;
}

class EventBoundsTest : public PageBridgeTest {
 protected:
  // Runs |code|, in a block of its own, with B (the byte bound), E (the element
  // bound) and S (an element's slot) defined, and gives the shape of every
  // message it sent.
  std::vector<std::vector<std::string>> Sent(const std::string& code) {
    const std::string bounds =
        "{ const B = " + std::to_string(bridge_bounds::kMaxEventBytes) +
        ", E = " + std::to_string(bridge_bounds::kMaxEventElements) +
        ", S = " + std::to_string(bridge_bounds::kElementSlotBytes) + ";\n";
    EXPECT_EQ(Run(main_, bounds + code + "\n}"), "");
    std::vector<std::vector<std::string>> shapes;
    for (const auto& message : TakeSentMessages(main_))
      shapes.push_back(Shape(message));
    return shapes;
  }
};

std::string Str(size_t bytes) {
  return "string " + std::to_string(bytes);
}

TEST_F(EventBoundsTest, StringsPastTheByteBoundArriveAsNull) {
  const size_t bound = bridge_bounds::kMaxEventBytes;
  const size_t slot = bridge_bounds::kElementSlotBytes;
  const size_t elements = bridge_bounds::kMaxEventElements;
  struct Case {
    const char* label;
    const char* code;
    std::vector<std::string> shape;
  };
  const Case cases[] = {
      {"the name and a string fill it exactly",
       "client.TriggerEvent('e', 'x'.repeat(B - 1), '')",
       {"name 1", Str(bound - 1), Str(0)}},
      {"one byte more, and the rest still arrives",
       "client.TriggerEvent('e', 'x'.repeat(B), 'after')",
       {"name 1", "null", Str(5)}},
      {"bytes are UTF-8 bytes, not UTF-16 units",
       "client.TriggerEvent('e', '\\u00e9'.repeat(B / 2), 'after')",
       {"name 1", "null", Str(5)}},
      {"a lone surrogate counts as U+FFFD's three bytes",
       "client.TriggerEvent('e', 'x'.repeat(B - 3), '\\ud800', 'y')",
       {"name 1", Str(bound - 3), "null", Str(1)}},
      {"a string in an array, its neighbours as usual",
       "client.TriggerEvent('e', ['x'.repeat(B), 'ok'])",
       {"name 1", "list 2"}},
      {"the strings of all arguments share it",
       "const h = 'x'.repeat(B / 2);"
       "client.TriggerEvent('', h, h, 'z', '')",
       {"name 0", Str(bound / 2), Str(bound / 2), "null", Str(0)}},
      {"every element takes its slot",
       "client.TriggerEvent('e', new Array(E), 'x'.repeat(B - 1 - E * S),"
       " 'y')",
       {"name 1", "list " + std::to_string(elements),
        Str(bound - 1 - elements * slot), "null"}},
      {"a name past it arrives empty",
       "client.TriggerEvent('x'.repeat(B + 1), 'after')",
       {"name 0", Str(5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Sent(c.code), std::vector<std::vector<std::string>>{c.shape});
  }
}

TEST_F(EventBoundsTest, AStringPastTheBoundInAnArrayIsNullThere) {
  ASSERT_EQ(Run(main_, "var s = 'x'.repeat(" +
                           std::to_string(bridge_bounds::kMaxEventBytes) +
                           "); client.TriggerEvent('e', [1, s, 'ok'])"),
            "");
  const auto messages = TakeSentMessages(main_);
  ASSERT_EQ(messages.size(), 1u);
  CefRefPtr<CefListValue> list = messages[0]->GetArgumentList()->GetList(
      trigger_client_event::kFirstArgumentIndex);
  ASSERT_EQ(list->GetSize(), 3u);
  EXPECT_EQ(list->GetType(0), VTYPE_DOUBLE);
  EXPECT_EQ(list->GetType(1), VTYPE_NULL);
  EXPECT_EQ(list->GetString(2).ToString(), "ok");
}

// An event raised from an array getter while another is converted draws on
// the same budget, so nesting cannot multiply what the process holds; the
// budget is full again once the outermost event is sent.
TEST_F(EventBoundsTest, EventsRaisedWhileOneIsConvertedShareItsBudget) {
  const int elements = bridge_bounds::kMaxEventElements;
  const int n = 1 << 16;  // Each level spends n elements.
  const int levels = elements / n;
  const auto sent =
      Sent("var depth = 0, n = " + std::to_string(n) +
           ", a = new Array(n).fill(0);"
           "Object.defineProperty(a, n - 1, {get() {"
           "  depth++; client.TriggerEvent('l', a); return depth; }});"
           "client.TriggerEvent('o', a);"
           "client.TriggerEvent('after', new Array(E));");
  // The innermost event finds no room for the array and reads none of it,
  // so the getter stops raising; the other levels arrive whole.
  ASSERT_EQ(sent.size(), static_cast<size_t>(levels + 2));
  EXPECT_EQ(sent[0], (std::vector<std::string>{"name 1", "null"}));
  int carried = 0;
  for (int i = 1; i <= levels; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i], (std::vector<std::string>{"name 1",
                                                 "list " + std::to_string(n)}));
    carried += n;
  }
  EXPECT_EQ(carried, elements);
  EXPECT_EQ(sent.back(), (std::vector<std::string>{
                             "name 5", "list " + std::to_string(elements)}));
}

TEST_F(EventBoundsTest, BytesAreSharedWithTheEventsAGetterRaises) {
  const size_t half = bridge_bounds::kMaxEventBytes / 2;
  const auto sent = Sent(
      "const h = 'x'.repeat(B / 2), a = [h, 0];"
      "Object.defineProperty(a, 1, {get() {"
      "  client.TriggerEvent('in', h, 'y'); return 1; }});"
      "client.TriggerEvent('o', a, h);"
      "client.TriggerEvent('after', h);");
  const std::vector<std::vector<std::string>> expected = {
      // Inside: 'o', then the half in the array are spent.
      {"name 2", "null", Str(1)},
      {"name 1", "list 2", "null"},
      {"name 5", Str(half)},
  };
  EXPECT_EQ(sent, expected);
}

}  // namespace
