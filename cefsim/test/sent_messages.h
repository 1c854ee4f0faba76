// Where the messages that frames send go. Frames keep no record of them
// (a record would keep every event alive for the life of its frame): the
// process has one sink, which the channel's renderer fills while a host
// drives it, and which tests and tools that run a render process in this
// process read through a SentMessageRecorder.
#ifndef CEFSIM_TEST_SENT_MESSAGES_H_
#define CEFSIM_TEST_SENT_MESSAGES_H_

#include <functional>
#include <vector>

#include "include/cef_frame.h"
#include "include/cef_process_message.h"

namespace cefsim {

// Called for every message a frame sends, with the frame it went through.
using ProcessMessageSink =
    std::function<void(CefRefPtr<CefFrame> frame,
                       CefProcessId target,
                       CefRefPtr<CefProcessMessage> message)>;

// Process-wide; an empty function removes the sink.
void SetProcessMessageSink(ProcessMessageSink sink);

struct SentMessage {
  CefRefPtr<CefFrame> frame;  // The frame it was sent through.
  CefProcessId target;
  CefRefPtr<CefProcessMessage> message;
};

// The process's sink while it lives: it keeps what frames send, in order,
// until it is taken. One at a time, like the sink.
class SentMessageRecorder {
 public:
  SentMessageRecorder();
  SentMessageRecorder(const SentMessageRecorder&) = delete;
  SentMessageRecorder& operator=(const SentMessageRecorder&) = delete;
  ~SentMessageRecorder();

  // Everything sent since the last Take; the recorder keeps none of it.
  std::vector<SentMessage> Take();
  // What was sent through |frame| since then; the rest stays.
  std::vector<SentMessage> TakeSentThrough(CefRefPtr<CefFrame> frame);

  const std::vector<SentMessage>& messages() const { return messages_; }

 private:
  std::vector<SentMessage> messages_;
};

}  // namespace cefsim

#endif  // CEFSIM_TEST_SENT_MESSAGES_H_
