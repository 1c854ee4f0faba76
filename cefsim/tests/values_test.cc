/*
 * Checks how CEF's value containers and process messages store, share and copy data. Where sharing
 * matters, a test writes through one handle and reads through another, so the result shows whether
 * both reach the same data. The order of calls is part of the check: a write made after a value
 * was stored is seen through the container only if the store kept a reference.
 */
#include "include/cef_process_message.h"
#include "include/cef_values.h"
#include "test_app.h"

namespace {

using cefsim_test::CefsimTest;

using ValuesTest = CefsimTest;

TEST_F(ValuesTest, NewValueIsNullAndNewMessageHasNoArguments) {
  EXPECT_EQ(VTYPE_NULL, CefValue::Create()->GetType());
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create("TriggerClientEvent");
  EXPECT_EQ("TriggerClientEvent", message->GetName().ToString());
  // ASSERT, not EXPECT: the lines after it dereference the list, so a null one has to end the test
  // here.
  ASSERT_TRUE(message->GetArgumentList());
  EXPECT_EQ(0u, message->GetArgumentList()->GetSize());
  // The same list each time: arguments set through one handle are there.
  message->GetArgumentList()->SetInt(0, 5);
  EXPECT_EQ(5, message->GetArgumentList()->GetInt(0));
}

TEST_F(ValuesTest, SettingPastTheEndPadsWithNulls) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // Index 3 of an empty list: the size becomes 4, with nulls at 0, 1 and 2.
  EXPECT_TRUE(list->SetString(3, "x"));
  ASSERT_EQ(4u, list->GetSize());
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(VTYPE_NULL, list->GetType(i)) << i;
  EXPECT_EQ(VTYPE_STRING, list->GetType(3));
  // One past the end reads as VTYPE_INVALID, which sets a missing entry apart from a padded one,
  // VTYPE_NULL.
  EXPECT_EQ(VTYPE_INVALID, list->GetType(4));
  EXPECT_EQ(nullptr, list->GetValue(4));
  // From size 4, index 6 makes the size 7: 4 and 5 are padding, while 6 is the null value stored
  // here.
  EXPECT_TRUE(list->SetValue(6, CefValue::Create()));
  EXPECT_EQ(7u, list->GetSize());
  EXPECT_EQ(VTYPE_NULL, list->GetType(5));
  EXPECT_EQ(VTYPE_NULL, list->GetType(6));
}

TEST_F(ValuesTest, GettersOfTheWrongTypeGiveDefaults) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetInt(0, 7);
  list->SetDouble(1, 2.5);
  list->SetBool(2, true);
  EXPECT_EQ(7, list->GetInt(0));
  EXPECT_EQ(7.0, list->GetDouble(0));  // As base::Value reads ints.
  // The 2.5 is not truncated to 2: a double read as an int gives the default.
  EXPECT_EQ(0, list->GetInt(1));
  EXPECT_FALSE(list->GetBool(0));
  EXPECT_EQ("", list->GetString(2).ToString());
  EXPECT_EQ(nullptr, list->GetList(0));
}

// A list set into a CefValue is referenced, and so is complex data set into
// a list with SetValue; simple data is copied.
TEST_F(ValuesTest, ValuesReferenceListsAndCopySimpleData) {
  CefRefPtr<CefListValue> inner = CefListValue::Create();
  CefRefPtr<CefValue> value = CefValue::Create();
  ASSERT_TRUE(value->SetList(inner));
  inner->SetInt(0, 1);
  EXPECT_EQ(1, value->GetList()->GetInt(0));

  CefRefPtr<CefListValue> outer = CefListValue::Create();
  ASSERT_TRUE(outer->SetValue(0, value));
  inner->SetInt(1, 2);
  EXPECT_EQ(2u, outer->GetList(0)->GetSize());

  CefRefPtr<CefValue> number = CefValue::Create();
  number->SetInt(3);
  outer->SetValue(1, number);
  number->SetInt(4);
  EXPECT_EQ(3, outer->GetInt(1));
}

// CEF moves an unowned container into its new parent and invalidates the
// handle; an owned one (from a getter) is copied.
TEST_F(ValuesTest, ContainerSettersMoveUnownedAndCopyOwned) {
  CefRefPtr<CefListValue> child = CefListValue::Create();
  child->SetString(0, "a");
  CefRefPtr<CefListValue> parent = CefListValue::Create();
  ASSERT_TRUE(parent->SetList(0, child));
  EXPECT_FALSE(child->IsValid());
  // The handle stays usable after the move, but its setters refuse by returning false.
  EXPECT_FALSE(child->SetInt(1, 1));
  CefRefPtr<CefListValue> owned = parent->GetList(0);
  EXPECT_TRUE(owned->IsOwned());
  // The getter's handle is a view into the parent, so this write is seen through a second GetList.
  owned->SetInt(1, 9);
  EXPECT_EQ(9, parent->GetList(0)->GetInt(1));

  CefRefPtr<CefListValue> other = CefListValue::Create();
  ASSERT_TRUE(other->SetList(0, owned));
  EXPECT_TRUE(owned->IsValid());
  other->GetList(0)->SetInt(2, 3);
  // Still "a" and 9: the third entry went into the copy that other holds.
  EXPECT_EQ(2u, parent->GetList(0)->GetSize());
}

TEST_F(ValuesTest, RefusesToStoreAContainerInsideItself) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetList(list);
  // The value refers to the list, so storing it there would make the list contain itself.
  EXPECT_FALSE(list->SetValue(0, value));
  EXPECT_FALSE(list->SetList(0, list));
  // A refused setter leaves no padding behind either.
  EXPECT_EQ(0u, list->GetSize());
}

TEST_F(ValuesTest, CopyIsDeepAndIsEqualComparesDeeply) {
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, "x");
  list->SetDouble(1, 0.5);
  dictionary->SetList("items", list);
  dictionary->SetNull("none");

  CefRefPtr<CefDictionaryValue> copy = dictionary->Copy(false);
  EXPECT_TRUE(copy->IsEqual(dictionary));
  // IsSame asks whether both handles share the same data, not whether the contents match.
  EXPECT_FALSE(copy->IsSame(dictionary));
  copy->GetList("items")->SetString(0, "y");
  EXPECT_FALSE(copy->IsEqual(dictionary));
  EXPECT_EQ("x", dictionary->GetList("items")->GetString(0).ToString());

  CefRefPtr<CefValue> a = CefValue::Create();
  CefRefPtr<CefValue> b = CefValue::Create();
  EXPECT_TRUE(a->IsEqual(b));  // Both null.
  a->SetInt(1);
  b->SetDouble(1);
  EXPECT_FALSE(a->IsEqual(b));  // Types differ.
}

}  // namespace
