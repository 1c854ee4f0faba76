#include <vector>

#include "app/bramble_app.h"
#include "bench/memory/event_page.h"
#include "bench/memory/event_run.h"
#include "cefsim/test/browser.h"
#include "cefsim/test/counters.h"
#include "cefsim/test/render_process.h"
#include "cefsim/test/sent_messages.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event.h"

namespace bench {

InProcessRunFigures RunInProcess(const EventRunPlan& plan) {
  InProcessRunFigures figures;
  {
    cefsim::SentMessageRecorder recorder;
    CefRefPtr<bramble_app> app(new bramble_app());
    cefsim::RenderProcess process(app);
    process.Start();
    CefRefPtr<cefsim::Browser> browser = process.CreateBrowser(0);
    CefRefPtr<cefsim::Frame> frame = browser->main_frame();
    process.LoadFrame(frame, "https://bench.test/");
    process.ExecuteJavaScript(frame, kEventPageScript);

    // As the host does, but after each batch: a script cannot run inside
    // the native call that sends the message.
    auto raise = [&](int first, int count) {
      process.ExecuteJavaScript(frame, RaiseEventsScript(first, count));
      std::vector<cefsim::SentMessage> sent = recorder.Take();
      for (const cefsim::SentMessage& message : sent) {
        hostkit::DecodeResult decoded =
            hostkit::DecodeClientEvent(message.message);
        if (decoded.status != hostkit::DecodeStatus::kDecoded)
          continue;
        ++figures.received;
        hostkit::DeliverEvent(frame, "tock", decoded.event.arguments);
      }
    };

    figures.live_loaded = cefsim::LiveObjectCount();
    int sent = 0;
    for (; sent < plan.warm_up_events; sent += plan.batch)
      raise(sent, plan.batch);
    figures.live_warm = cefsim::LiveObjectCount();
    for (int done = 0; done < plan.events;
         done += plan.batch, sent += plan.batch) {
      raise(sent, plan.batch);
    }
    figures.live_end = cefsim::LiveObjectCount();
    process.CloseBrowser(browser);
  }
  figures.live_after_close = cefsim::LiveObjectCount();
  return figures;
}

}  // namespace bench
