// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefSharedProcessMessageBuilder as CEF 108 builds a message of one block
// of memory (libcef/common/process_message_smr_impl.cc): written through
// the builder, read-only after Build, with no argument list and no copy.
#include <cstring>
#include <string>

#include "cefsim/test_api/counters.h"
#include "gtest/gtest.h"
#include "include/cef_shared_process_message_builder.h"

namespace {

TEST(SharedProcessMessageTest, BuiltOnceThenReadThroughItsRegion) {
  {
    CefRefPtr<CefSharedProcessMessageBuilder> builder =
        CefSharedProcessMessageBuilder::Create("Bulk", 5);
    ASSERT_TRUE(builder->IsValid());
    ASSERT_EQ(builder->Size(), 5u);
    std::memcpy(builder->Memory(), "hello", 5);
    CefRefPtr<CefProcessMessage> message = builder->Build();
    ASSERT_TRUE(message);
    // The builder gave its memory away.
    EXPECT_FALSE(builder->IsValid());
    EXPECT_EQ(builder->Size(), 0u);
    EXPECT_EQ(builder->Memory(), nullptr);
    EXPECT_FALSE(builder->Build());

    EXPECT_TRUE(message->IsValid());
    EXPECT_TRUE(message->IsReadOnly());
    EXPECT_EQ(message->GetName().ToString(), "Bulk");
    EXPECT_FALSE(message->GetArgumentList());
    EXPECT_FALSE(message->Copy());
    CefRefPtr<CefSharedMemoryRegion> region = message->GetSharedMemoryRegion();
    ASSERT_TRUE(region && region->IsValid());
    message = nullptr;
    // A mapping keeps its memory past its message.
    ASSERT_EQ(region->Size(), 5u);
    EXPECT_EQ(std::string(static_cast<const char*>(region->Memory()), 5),
              "hello");
  }
  // No region of 0 bytes, as Chromium makes none; a message with a list
  // has no region.
  CefRefPtr<CefSharedProcessMessageBuilder> empty =
      CefSharedProcessMessageBuilder::Create("Empty", 0);
  EXPECT_FALSE(empty->IsValid());
  EXPECT_FALSE(empty->Build());
  EXPECT_FALSE(CefProcessMessage::Create("List")->GetSharedMemoryRegion());
  empty = nullptr;
  EXPECT_EQ(cefsim::LiveObjectCount(), 0);
}

}  // namespace
