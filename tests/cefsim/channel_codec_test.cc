// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The channel's codec: every CEF value kept exactly, and payloads that the
// encoder never writes refused without reading past them.
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cefsim/channel/channel.h"
#include "gtest/gtest.h"

namespace {

namespace channel = cefsim::channel;

// Doubles are compared through their bit pattern because == treats 0.0 and -0.0 as equal, and a
// codec that lost the sign of zero would then pass. memcpy reads the representation without
// breaking the aliasing rules, which a pointer cast would.
uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// Equal types and contents, doubles compared bit for bit; |path| says where
// they differ.
template <typename Container, typename Key>
bool SameEntry(Container a, Container b, const Key& key, std::string* path);

// Checks the sizes first, so that every index of the loop is valid in both lists. On a mismatch
// |path| is extended to the place that differs; on success it is left as it was, so a caller can
// go on with its next entry.
bool SameList(CefRefPtr<CefListValue> a,
              CefRefPtr<CefListValue> b,
              std::string* path) {
  if (a->GetSize() != b->GetSize()) {
    *path += " size";
    return false;
  }
  for (size_t i = 0; i < a->GetSize(); ++i) {
    // Each entry gets its own copy of the path. Appending to |path| itself would pile up the
    // indices of entries that matched, giving "arguments[0][1][2]" where only "arguments[2]"
    // differs.
    std::string inner = *path + "[" + std::to_string(i) + "]";
    if (!SameEntry(a, b, i, &inner)) {
      *path = inner;
      return false;
    }
  }
  return true;
}

// The dictionary half of the recursion: SameEntry comes back here for a dictionary inside a list
// or another dictionary, and the path grows by a dot and the key. A difference in the list under
// the third key that EveryKindOfValue sets reads as index 14, that key, then index 0.
bool SameDictionary(CefRefPtr<CefDictionaryValue> a,
                    CefRefPtr<CefDictionaryValue> b,
                    std::string* path) {
  CefDictionaryValue::KeyList keys_a, keys_b;
  a->GetKeys(keys_a);
  b->GetKeys(keys_b);
  // The key lists are compared as vectors, so the order in which GetKeys gives them counts too.
  // Once they are equal, each key of |a| is known to exist in |b| and the lookups below cannot
  // miss.
  if (keys_a != keys_b) {
    *path += " keys";
    return false;
  }
  for (const CefString& key : keys_a) {
    std::string inner = *path + "." + key.ToString();
    if (!SameEntry(a, b, key, &inner)) {
      *path = inner;
      return false;
    }
  }
  return true;
}

// Serves both containers: Key is size_t for a list and CefString for a dictionary, and the
// accessors have the same names in each. The declaration above is needed because SameList and
// SameDictionary call this template and it calls them.
template <typename Container, typename Key>
bool SameEntry(Container a, Container b, const Key& key, std::string* path) {
  // Types come first, since the switch reads both sides with the accessor for the type of |a|. An
  // int 1 and a double 1.0 therefore count as different.
  if (a->GetType(key) != b->GetType(key))
    return false;
  switch (a->GetType(key)) {
    case VTYPE_BOOL:
      return a->GetBool(key) == b->GetBool(key);
    case VTYPE_INT:
      return a->GetInt(key) == b->GetInt(key);
    case VTYPE_DOUBLE:
      return Bits(a->GetDouble(key)) == Bits(b->GetDouble(key));
    case VTYPE_STRING:
      // Compares UTF-16 code units, so that no conversion to UTF-8 on the way to the comparison
      // can make two different strings look alike.
      return a->GetString(key).ToString16() == b->GetString(key).ToString16();
    case VTYPE_BINARY: {
      CefRefPtr<CefBinaryValue> x = a->GetBinary(key);
      CefRefPtr<CefBinaryValue> y = b->GetBinary(key);
      return x->IsEqual(y);
    }
    case VTYPE_DICTIONARY:
      return SameDictionary(a->GetDictionary(key), b->GetDictionary(key), path);
    case VTYPE_LIST:
      return SameList(a->GetList(key), b->GetList(key), path);
    // A null has no content, so equal types are enough.
    default:
      return true;
  }
}

// Wraps a list holding "leaf" in |depth| further lists, which makes depth + 1 lists in all:
// Nested(0) is ["leaf"] and Nested(2) is [[["leaf"]]]. Keep the extra one in mind when choosing a
// depth near channel::kMaxValueDepth.
CefRefPtr<CefListValue> Nested(int depth) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, "leaf");
  for (int i = 0; i < depth; ++i) {
    CefRefPtr<CefListValue> outer = CefListValue::Create();
    // In CEF's API a container takes over a value that nobody owns yet, and the reference passed
    // in may become invalid. The loop therefore goes on with |outer| only and never touches the
    // inner list again.
    outer->SetList(0, list);
    list = outer;
  }
  return list;
}

// One of every type, with the values a careless codec would change.
CefRefPtr<CefProcessMessage> EveryKindOfValue() {
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(u"Every\u00e9 \U0001F600");
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  // Counting up with i++ keeps the list dense, and a new value can be put in anywhere without
  // renumbering. The index in a failure's path is the position here: 0 is the null, 5 to 9 are the
  // doubles, 14 is the dictionary.
  size_t i = 0;
  list->SetNull(i++);
  list->SetBool(i++, false);
  list->SetBool(i++, true);
  // The extremes show a codec that drops the sign or narrows the integer.
  list->SetInt(i++, INT_MIN);
  list->SetInt(i++, INT_MAX);
  // CEF's values hold no NaN or infinity: only finite doubles travel.
  for (uint64_t bits : {Bits(-0.0), Bits(5e-324), Bits(0.1 + 0.2),
                        Bits(std::numeric_limits<double>::max()),
                        Bits(std::numeric_limits<double>::lowest())}) {
    // Each value fails in its own way: -0.0 loses its sign, 5e-324 is the smallest subnormal and
    // may be flushed to zero, 0.1 + 0.2 is 0.30000000000000004 and turns into 0.3 if printed with
    // too few digits, and the last two sit at the ends of the finite range.
    list->SetDouble(i++, FromBits(bits));
  }
  list->SetString(i++, u"");
  // The length is given because the constructor that takes only a pointer would stop at the
  // embedded zero and leave "a".
  list->SetString(i++, std::u16string(u"a\0b", 3));
  // A high surrogate with no low one after it, and a low one with no high one before it: not valid
  // UTF-16, yet a page's strings may hold such units.
  list->SetString(i++, u"\xD800 lone \xDC00");
  // Zero bytes at both ends would be lost by code that treats the data as a C string, and 0xff
  // shows whether a byte is widened as a signed char. The braces add no terminator, so sizeof is
  // exactly 4.
  const char bytes[] = {'\0', '\x01', '\xff', '\0'};
  list->SetBinary(i++, CefBinaryValue::Create(bytes, sizeof(bytes)));
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  // The empty string is a legal key and has to survive like any other.
  dictionary->SetInt(u"", 1);
  dictionary->SetDictionary(u"empty", CefDictionaryValue::Create());
  CefRefPtr<CefListValue> inside = CefListValue::Create();
  inside->SetDouble(0, -0.0);
  dictionary->SetList(u"\u4e2d", inside);
  list->SetDictionary(i++, dictionary);
  list->SetList(i++, CefListValue::Create());
  // Nested(kMaxValueDepth - 1) is kMaxValueDepth lists, standing inside the argument list. This
  // has to encode and decode, so a stricter depth check on either side fails the round trips.
  list->SetList(i++, Nested(channel::kMaxValueDepth - 1));
  return message;
}

// The encoders write a header and then the payload, while the decoders take the payload alone.
// |frame| must hold at least kHeaderSize bytes, so call this only after an encode that succeeded.
std::vector<uint8_t> Payload(const std::string& frame) {
  return std::vector<uint8_t>(frame.begin() + channel::kHeaderSize,
                              frame.end());
}

// Looks at the decoded values themselves, entry by entry, where the round trips further down
// compare only bytes. The frame id is negative to show that its sign is kept.
TEST(ChannelCodecTest, ProcessMessagesKeepEveryValueExactly) {
  CefRefPtr<CefProcessMessage> message = EveryKindOfValue();
  std::string bytes;
  std::string error;
  ASSERT_TRUE(channel::EncodeRendererFrame(
      channel::ProcessMessage{-42, message}, &bytes, &error))
      << error;
  // The size that a reader takes from the header has to count the payload alone, without the
  // header's own bytes.
  EXPECT_EQ(
      channel::PayloadSize(reinterpret_cast<const uint8_t*>(bytes.data())),
      bytes.size() - channel::kHeaderSize);

  const std::vector<uint8_t> payload = Payload(bytes);
  channel::RendererFrame frame;
  ASSERT_EQ(channel::DecodeRendererFrame(payload.data(), payload.size(), &frame,
                                         &error),
            channel::DecodeStatus::kDecoded)
      << error;
  // get_if gives null when the frame decoded as another kind, and the assertion then ends the test
  // before |sent| is dereferenced.
  const auto* sent = std::get_if<channel::ProcessMessage>(&frame);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->frame_id, -42);
  EXPECT_EQ(sent->message->GetName().ToString16(),
            message->GetName().ToString16());
  std::string path = "arguments";
  EXPECT_TRUE(SameList(message->GetArgumentList(),
                       sent->message->GetArgumentList(), &path))
      << path;
}

// Decoding then encoding again gives the very same bytes.
void ExpectHostFrameRoundTrip(const channel::HostFrame& original) {
  // Comparing encodings means that the frame types need no equality of their own, and a field that
  // decoding loses or changes shows up as a difference in the second encoding. Frames with lone
  // surrogates or extreme ids need no special handling here.
  std::string bytes;
  std::string error;
  ASSERT_TRUE(channel::EncodeHostFrame(original, &bytes, &error)) << error;
  const std::vector<uint8_t> payload = Payload(bytes);
  channel::HostFrame decoded;
  ASSERT_EQ(channel::DecodeHostFrame(payload.data(), payload.size(), &decoded,
                                     &error),
            channel::DecodeStatus::kDecoded)
      << error;
  std::string again;
  ASSERT_TRUE(channel::EncodeHostFrame(decoded, &again, &error)) << error;
  EXPECT_EQ(again, bytes);
}

// The same check for the other direction, which has its own frame variant and its own pair of
// encode and decode functions.
void ExpectRendererFrameRoundTrip(const channel::RendererFrame& original) {
  std::string bytes;
  std::string error;
  ASSERT_TRUE(channel::EncodeRendererFrame(original, &bytes, &error)) << error;
  const std::vector<uint8_t> payload = Payload(bytes);
  channel::RendererFrame decoded;
  ASSERT_EQ(channel::DecodeRendererFrame(payload.data(), payload.size(),
                                         &decoded, &error),
            channel::DecodeStatus::kDecoded)
      << error;
  std::string again;
  ASSERT_TRUE(channel::EncodeRendererFrame(decoded, &again, &error)) << error;
  EXPECT_EQ(again, bytes);
}

// Used for the round trips and for the truncation test, so a new kind of request added here is
// covered by both. Ids sit at the ends of their ranges. Several CreateBrowser entries give a count
// and no names; the decoder wants two names and a flag for each sub-frame, so they pass only if
// the encoder writes empty ones.
std::vector<channel::HostFrame> EveryHostFrame() {
  return {
      channel::Hello(),
      channel::Request{1, channel::CreateBrowser{channel::kMaxSubframes}},
      channel::Request{1,
                       channel::CreateBrowser{1, cefsim::MainFrame::kRemote}},
      channel::Request{
          1, channel::CreateBrowser{0, cefsim::MainFrame::kLocal, true}},
      channel::Request{
          1, channel::CreateBrowser{2,
                                    cefsim::MainFrame::kLocal,
                                    false,
                                    {u"a", u"\u00e9\xD800"},
                                    {u"a", u"<!--framePath //<!--frame1-->-->"},
                                    {false, true}}},
      channel::Request{
          2, channel::LoadPage{INT64_MIN,
                               u"https://page.test/\u00e9",
                               {{u"var a = '\xD800';", u"a.js"}, {u"", u""}}}},
      channel::Request{
          3, channel::ExecuteJavaScript{INT64_MAX, u"1 + 1", u"x.js", -7}},
      channel::Request{3,
                       channel::ExecuteJavaScript{1, u"answer", u"", 1, true}},
      channel::Request{4, channel::CloseBrowser{INT32_MIN}},
      channel::Request{5, channel::GetCommandLine()},
      channel::Request{UINT32_MAX, channel::Quit()},
      channel::Request{6, channel::SendProcessMessage{-9, EveryKindOfValue()}},
  };
}

// The counterpart for what the render process sends. It mixes empty strings, negative ids, lone
// surrogates and text already in UTF-8, the script outcome's "\xc3\xa9t\xc3\xa9", so that a field
// written with the wrong string form or width does not come back the same.
std::vector<channel::RendererFrame> EveryRendererFrame() {
  return {
      channel::Hello{7},
      channel::Reply{1, channel::Done()},
      channel::Reply{
          2,
          channel::BrowserCreated{
              3,
              {{10, u""}, {-11, u"subframe1"}, {INT64_MAX, u"\u00e9\xD800"}}}},
      channel::Reply{3, channel::ScriptOutcome{true, "", "\xc3\xa9t\xc3\xa9"}},
      channel::Reply{4, channel::ScriptOutcome{false, "Uncaught x", ""}},
      channel::Reply{5, channel::CommandLineArgv{{u"exe", u"--a=\u4e2d", u""}}},
      channel::ProcessMessage{9, EveryKindOfValue()},
      channel::UncaughtException{9, u"Uncaught Error: \xDFFF", u"p.js", -1},
      channel::MessageDropped{9, u"TriggerClientEvent", "too big"},
      channel::ConsoleMessage{9, LOGSEVERITY_WARNING, u"a \xD800 b", u"p.js",
                              12},
  };
}

TEST(ChannelCodecTest, EveryFrameDecodesToWhatWasEncoded) {
  // The helpers use ASSERT, which returns from the helper only, so after one frame fails the loop
  // still tries the rest.
  for (const channel::HostFrame& frame : EveryHostFrame())
    ExpectHostFrameRoundTrip(frame);
  for (const channel::RendererFrame& frame : EveryRendererFrame())
    ExpectRendererFrameRoundTrip(frame);
}

// Cut anywhere, a frame is refused; run under the sanitizers this also shows
// that nothing past the cut is read.
TEST(ChannelCodecTest, EveryTruncatedPayloadIsMalformed) {
  std::string error;
  for (const channel::HostFrame& frame : EveryHostFrame()) {
    std::string bytes;
    ASSERT_TRUE(channel::EncodeHostFrame(frame, &bytes, &error));
    const std::vector<uint8_t> payload = Payload(bytes);
    // Runs from the empty payload up to one byte short of the whole. Each prefix has to be
    // refused, so no frame may end in an optional field: its absence would decode as a shorter
    // valid frame. The cost is quadratic; the request with kMaxSubframes sub-frames alone has 11 +
    // 1000 * 9 = 9011 bytes and as many cuts.
    for (size_t size = 0; size < payload.size(); ++size) {
      // A copy of exactly |size| bytes, so a read past it is an overflow.
      std::vector<uint8_t> cut(payload.begin(), payload.begin() + size);
      channel::HostFrame decoded;
      EXPECT_EQ(
          channel::DecodeHostFrame(cut.data(), cut.size(), &decoded, &error),
          channel::DecodeStatus::kMalformed)
          << "cut at " << size << " of " << payload.size();
    }
  }
  for (const channel::RendererFrame& frame : EveryRendererFrame()) {
    std::string bytes;
    ASSERT_TRUE(channel::EncodeRendererFrame(frame, &bytes, &error));
    const std::vector<uint8_t> payload = Payload(bytes);
    for (size_t size = 0; size < payload.size(); ++size) {
      // An exact copy again, as for the host frames. At size 0 the vector is empty and data() may
      // be null, which the decoder has to accept together with a size of 0.
      std::vector<uint8_t> cut(payload.begin(), payload.begin() + size);
      channel::RendererFrame decoded;
      EXPECT_EQ(channel::DecodeRendererFrame(cut.data(), cut.size(), &decoded,
                                             &error),
                channel::DecodeStatus::kMalformed)
          << "cut at " << size << " of " << payload.size();
    }
  }
}

// Four bytes, least significant first, as the wire has them: U32(1 << 30) gives 00 00 00 40. The
// payloads below are built by hand instead of by the encoder, so they pin the layout independently
// of it.
std::string U32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return bytes;
}

// A process message through frame 1 named "m" whose arguments are |values|.
std::string MessageWith(uint32_t count, const std::string& values) {
  // In order: the type byte 0x21, the frame id in eight bytes, the name's length in UTF-16 units,
  // the name, the argument count and the values. Literals with zero bytes need their length
  // spelled out, or they would end at the first zero. With no values this comes to 1 + 8 + 4 + 2 +
  // 4 = 19 bytes.
  return std::string("\x21") + std::string("\x01\0\0\0\0\0\0\0", 8) + U32(1) +
         std::string("m\0", 2) + U32(count) + values;
}

// Each payload breaks one rule, and the expected text shows that it was refused for that rule and
// not for another. A change to an error message in the codec has to be matched here.
TEST(ChannelCodecTest, RefusesWhatTheEncoderNeverWrites) {
  // Every round adds a list type byte and a count of 1, so 500000 bytes claim 100000 nested lists.
  // The depth has to be checked on the way down: a decoder that recursed first could run out of
  // stack before it reached the end.
  std::string deep;
  for (int i = 0; i < 100000; ++i)
    deep += std::string("\x08") + U32(1);
  struct Case {
    const char* label;
    std::string payload;
    const char* error;
  };
  // After MessageWith's count, each value starts with its type byte: 2 for a bool, 4 a double, 5 a
  // string, 6 a binary, 7 a dictionary, 8 a list. Counts and lengths that claim more than is left,
  // such as UINT32_MAX entries with no bytes behind them, must end in an error. In the console
  // messages the 64-bit frame id is written as two words, low one first, so U32(9) + U32(0) is
  // frame 9.
  const Case cases[] = {
      {"a bool of 2", MessageWith(1, "\x02\x02"), "neither 0 nor 1"},
      {"an unknown value type", MessageWith(1, "\x09"), "unknown value type 9"},
      {"a NaN", MessageWith(1, "\x04" + std::string("\0\0\0\0\0\0\xf8\x7f", 8)),
       "not finite"},
      {"an infinity",
       MessageWith(1, "\x04" + std::string("\0\0\0\0\0\0\xf0\xff", 8)),
       "not finite"},
      {"an invalid value", MessageWith(1, std::string("\0", 1)),
       "unknown value type 0"},
      {"an empty binary", MessageWith(1, "\x06" + U32(0)), "an empty binary"},
      {"a key twice",
       MessageWith(1, "\x07" + U32(2) + U32(1) + std::string("k\x01") + U32(1) +
                          std::string("k\x01")),
       "appears twice"},
      {"a list longer than the frame", MessageWith(UINT32_MAX, ""),
       "runs past the frame"},
      {"a string longer than the frame", MessageWith(1, "\x05" + U32(1 << 30)),
       "runs past the frame"},
      {"lists nested 100000 deep", MessageWith(1, deep), "nested deeper than"},
      {"a reply of an unknown kind", std::string("\x20") + U32(1) + "\x09",
       "unknown reply kind 9"},
      {"a script outcome of 2",
       std::string("\x20") + U32(1) + "\x02\x02" + U32(0) + U32(0),
       "a short script outcome"},
      {"a browser without frames",
       std::string("\x20") + U32(1) + "\x01" + U32(1) + U32(0),
       "without its frames"},
      {"a hello without the magic", std::string("\x01") + U32(0) + U32(1),
       "magic number"},
      // A page's console has CEF's DEBUG, INFO, WARNING and ERROR only.
      {"a console message at LOGSEVERITY_FATAL",
       std::string("\x24") + U32(9) + U32(0) + U32(5) + U32(0) + U32(0) +
           U32(1),
       "console level 5"},
      {"a console message at LOGSEVERITY_DEFAULT",
       std::string("\x24") + U32(9) + U32(0) + U32(0) + U32(0) + U32(0) +
           U32(1),
       "console level 0"},
      {"a short console message", std::string("\x24") + U32(9) + U32(0),
       "a short console message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<uint8_t> payload(c.payload.begin(), c.payload.end());
    channel::RendererFrame frame;
    std::string error;
    EXPECT_EQ(channel::DecodeRendererFrame(payload.data(), payload.size(),
                                           &frame, &error),
              channel::DecodeStatus::kMalformed);
    // Only a part of the message is looked for, so the codec may put details such as a position
    // around it.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The conversion to unsigned is modulo 2^32, which gives the two's complement bytes: I32(-1) is ff
// ff ff ff.
std::string I32(int32_t value) {
  return U32(static_cast<uint32_t>(value));
}

// Decodes |payload| as one request. With |error|, expects it refused with
// that text and gives null. Otherwise gives its body of type Body, after
// checking that the encoder writes exactly these bytes again; null, and a
// failure, when it is not one.
template <typename Body>
const Body* DecodedRequest(const std::string& payload,
                           const char* error,
                           channel::HostFrame* frame) {
  const std::vector<uint8_t> bytes(payload.begin(), payload.end());
  std::string decode_error;
  const channel::DecodeStatus status = channel::DecodeHostFrame(
      bytes.data(), bytes.size(), frame, &decode_error);
  // A refused payload gives null without a failure, so callers check their fields only when they
  // get a body.
  if (error) {
    EXPECT_EQ(status, channel::DecodeStatus::kMalformed);
    EXPECT_NE(decode_error.find(error), std::string::npos) << decode_error;
    return nullptr;
  }
  if (status != channel::DecodeStatus::kDecoded) {
    ADD_FAILURE() << decode_error;
    return nullptr;
  }
  std::string encoded;
  EXPECT_TRUE(channel::EncodeHostFrame(*frame, &encoded, &decode_error))
      << decode_error;
  // This direction matters as well: starting from handwritten bytes, it shows that the encoder
  // agrees with the layout spelled out in the case and not merely with its own decoder.
  EXPECT_EQ(encoded.substr(channel::kHeaderSize), payload);
  const auto* request = std::get_if<channel::Request>(frame);
  // The result points into |*frame|, which is why the caller supplies the frame and has to keep it
  // alive and unchanged while it reads the body.
  const Body* body = request ? std::get_if<Body>(&request->body) : nullptr;
  if (!body)
    ADD_FAILURE() << "another kind of frame";
  return body;
}

// A script request says whether the host wants the result's text: CEF's
// ExecuteJavaScript never does, only a host's test may.
TEST(ChannelCodecTest, ScriptRequestsSayWhetherTheValueIsWanted) {
  struct Case {
    const char* label;
    std::string payload;
    const char* error;  // Null: decodes.
    bool want_value;
  };
  const std::string request = std::string("\x04") + U32(9) +
                              std::string(8, '\0') + U32(0) + U32(0) + I32(1);
  // The flag is appended as a char. A "\0" literal in its place would append nothing, since it is
  // an empty C string, and the first case would turn into the last one.
  const Case cases[] = {
      {"not wanted", request + '\0', nullptr, false},
      {"wanted", request + '\x01', nullptr, true},
      {"a flag of 2", request + '\x02', "value flag is not 0 or 1"},
      {"no flag, as version 3 sent it", request, "a short script request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    channel::HostFrame frame;
    const auto* script =
        DecodedRequest<channel::ExecuteJavaScript>(c.payload, c.error, &frame);
    if (script)
      EXPECT_EQ(c.want_value, script->want_value);
  }
}

// A browser request says where the main frame runs: 0 here, 1 in another
// process (a cross-site sub-frame's renderer), which needs a sub-frame here;
// then whether file: pages keep their origin (the browser's
// WebPreferences.allow_file_access_from_file_urls), 0 or 1; then each
// sub-frame's name attribute, unique name and whether it is remote (a
// cross-site frame's proxy); one frame at least is local.
TEST(ChannelCodecTest, BrowserRequestsSayWhereTheMainFrameRuns) {
  struct Case {
    const char* label;
    std::string payload;
    const char* error;  // Null: decodes.
    cefsim::MainFrame main_frame;
    bool file_access;
    std::vector<std::u16string> names;
  };
  // Type 2 and request id 9. Each case goes on with the sub-frame count, the main frame flag, the
  // file access flag and then the sub-frames.
  const std::string request = std::string("\x02") + U32(9);
  // |count| local sub-frames with no names: two empty strings and a 0 each.
  auto unnamed = [](int count) {
    // Nine bytes for each sub-frame: two lengths of 0 and the local flag.
    std::string names;
    for (int i = 0; i < count; ++i)
      names += U32(0) + U32(0) + '\0';
    return names;
  };
  // The first sub-frame is named "ab", a length of 2 units and so four bytes, with the unique name
  // "u" and flag 0; the second has two empty names and flag 1, which makes it remote.
  const std::string named = U32(2) + std::string("a\0b\0", 4) + U32(1) +
                            std::string("u\0", 2) + '\0' + U32(0) + U32(0) +
                            '\x01';
  // Some refused payloads stop before the names, and their expected text fixes the order of the
  // checks: a bad flag or a count that is too large is reported before the missing names are. The
  // flag of 255 also shows that the byte is read as unsigned, not as -1. The text "1001" is
  // kMaxSubframes + 1 and has to change with that constant.
  const Case cases[] = {
      {"local, no sub-frames", request + I32(0) + '\0' + '\0', nullptr,
       cefsim::MainFrame::kLocal, false},
      {"remote beside one sub-frame",
       request + I32(1) + '\x01' + '\0' + unnamed(1),
       nullptr,
       cefsim::MainFrame::kRemote,
       false,
       {u""}},
      {"remote beside the most sub-frames",
       request + I32(channel::kMaxSubframes) + '\x01' + '\x01' +
           unnamed(channel::kMaxSubframes),
       nullptr, cefsim::MainFrame::kRemote, true,
       std::vector<std::u16string>(channel::kMaxSubframes)},
      {"named sub-frames",
       request + I32(2) + '\0' + '\0' + named,
       nullptr,
       cefsim::MainFrame::kLocal,
       false,
       {u"ab", u""}},
      {"file access allowed", request + I32(0) + '\0' + '\x01', nullptr,
       cefsim::MainFrame::kLocal, true},
      {"remote without sub-frames", request + I32(0) + '\x01' + '\0',
       "a remote main frame without sub-frames"},
      {"a flag of 2", request + I32(1) + '\x02' + '\0',
       "a main frame flag of 2"},
      {"a flag of 255", request + I32(1) + '\xff' + '\0',
       "a main frame flag of 255"},
      {"a file access flag of 2", request + I32(1) + '\0' + '\x02',
       "a file access flag of 2"},
      {"no flag, as version 1 sent it", request + I32(1),
       "a short browser request"},
      {"no file access flag, as version 5 sent it", request + I32(1) + '\0',
       "a short browser request"},
      {"no names, as version 8 sent it", request + I32(1) + '\0' + '\0',
       "a sub-frame name that runs past the frame"},
      {"no remote flag", request + I32(1) + '\0' + '\0' + U32(0) + U32(0),
       "a sub-frame without its remote flag"},
      {"a remote flag of 2",
       request + I32(1) + '\0' + '\0' + U32(0) + U32(0) + '\x02',
       "a sub-frame remote flag of 2"},
      {"every frame remote",
       request + I32(1) + '\x01' + '\0' + U32(0) + U32(0) + '\x01',
       "a browser without a local frame"},
      {"a unique name missing", request + I32(1) + '\0' + '\0' + U32(0),
       "a sub-frame name that runs past the frame"},
      {"too many sub-frames",
       request + I32(channel::kMaxSubframes + 1) + '\x01' + '\0',
       "a sub-frame count of 1001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    channel::HostFrame frame;
    const auto* body =
        DecodedRequest<channel::CreateBrowser>(c.payload, c.error, &frame);
    if (body) {
      EXPECT_EQ(body->main_frame, c.main_frame);
      EXPECT_EQ(body->allow_file_access_from_file_urls, c.file_access);
      EXPECT_EQ(body->subframe_names, c.names);
      // Making one side a std::string compares the characters; two const char pointers would be
      // compared by address. Unique names and remote flags are checked for this case alone, the
      // only one that decodes with values other than empty and local.
      if (c.label == std::string("named sub-frames")) {
        EXPECT_EQ(body->subframe_unique_names,
                  (std::vector<std::u16string>{u"u", u""}));
        EXPECT_EQ(body->remote_subframes, (std::vector<bool>{false, true}));
      }
    }
  }
}

// The type byte alone has to decide, and the answer is kUnknownType, which a caller can tell from
// kMalformed. Type 1, the hello, is in neither list because both directions carry it; 0 and 99
// belong to no direction.
TEST(ChannelCodecTest, FrameTypesOfTheOtherDirectionAreUnknown) {
  std::string error;
  for (uint8_t type : {2, 3, 4, 5, 6, 7, 0, 99}) {
    // A type byte and then a 32-bit 1. With something behind the type, the payload is not refused
    // merely for being short.
    const std::vector<uint8_t> payload = {type, 1, 0, 0, 0};
    channel::RendererFrame frame;
    EXPECT_EQ(channel::DecodeRendererFrame(payload.data(), payload.size(),
                                           &frame, &error),
              channel::DecodeStatus::kUnknownType)
        << int{type};
  }
  for (uint8_t type : {32, 33, 34, 35, 0, 99}) {
    const std::vector<uint8_t> payload = {type, 1, 0, 0, 0};
    channel::HostFrame frame;
    EXPECT_EQ(channel::DecodeHostFrame(payload.data(), payload.size(), &frame,
                                       &error),
              channel::DecodeStatus::kUnknownType)
        << int{type};
  }
}

// Limits have to hold on the sending side too: the encoder returns false with a reason instead of
// writing a frame that the other process would refuse.
TEST(ChannelCodecTest, EncodingRefusesWhatHasNoWireForm) {
  struct Case {
    const char* label;
    CefRefPtr<CefListValue> arguments;
    const char* error;
  };
  CefRefPtr<CefListValue> huge = CefListValue::Create();
  // The string's bytes alone fill the largest payload, so the type, ids and lengths around them
  // push the frame over the limit.
  huge->SetString(0, std::string(channel::kMaxPayloadSize, 'x'));
  const Case cases[] = {
      {"nested too deep", Nested(channel::kMaxValueDepth + 1),
       "nested deeper than"},
      {"larger than a frame", huge, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("m");
    // The case's list becomes an entry of the argument list, so its own lists count from one level
    // below that. Nested(kMaxValueDepth + 1) makes kMaxValueDepth + 2 of them.
    message->GetArgumentList()->SetList(0, c.arguments);
    std::string bytes;
    std::string error;
    EXPECT_FALSE(channel::EncodeRendererFrame(
        channel::ProcessMessage{1, message}, &bytes, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Values keep their strings in UTF-8 on the wire, as base::Value keeps them
// and Mojo carries them: a string of more than half the limit in ASCII goes
// (as UTF-16 it would not), with its byte count in front.
TEST(ChannelCodecTest, ValueStringsTravelAsUtf8) {
  // One byte over half the limit fits as UTF-8, while two bytes for each character would come to
  // at least one byte more than the whole limit.
  const size_t size = channel::kMaxPayloadSize / 2 + 1;
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("m");
  message->GetArgumentList()->SetString(0, std::string(size, 'x'));
  std::string bytes;
  std::string error;
  ASSERT_TRUE(channel::EncodeRendererFrame(channel::ProcessMessage{1, message},
                                           &bytes, &error))
      << error;
  // MessageWith(1, "") supplies the part before the value, for the same frame id 1 and name "m";
  // the value then adds one type byte, a four-byte length and |size| characters of one byte each.
  // The exact sum rules out padding or a second copy.
  EXPECT_EQ(bytes.size(),
            channel::kHeaderSize + MessageWith(1, "").size() + 1 + 4 + size);
  const std::vector<uint8_t> payload = Payload(bytes);
  channel::RendererFrame decoded;
  ASSERT_EQ(channel::DecodeRendererFrame(payload.data(), payload.size(),
                                         &decoded, &error),
            channel::DecodeStatus::kDecoded)
      << error;
  CefRefPtr<CefProcessMessage> got =
      std::get<channel::ProcessMessage>(decoded).message;
  // length() counts UTF-16 units, which for ASCII is the same number as the bytes sent.
  EXPECT_EQ(got->GetArgumentList()->GetString(0).length(), size);
}

}  // namespace
