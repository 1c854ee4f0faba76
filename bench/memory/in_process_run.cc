// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <vector>

#include "app/bramble_app.h"
#include "bench/memory/event_page.h"
#include "bench/memory/event_run.h"
#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/in_process_renderer.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_decoder.h"

namespace bench {

InProcessRunFigures RunInProcess(const EventRunPlan& plan) {
  InProcessRunFigures figures;
  {
    cefsim::InProcessRenderer renderer(new bramble_app());
    CefRefPtr<cefsim::Browser> browser =
        renderer.OpenBrowser("https://bench.test/");
    CefRefPtr<cefsim::Frame> frame = browser->main_frame();
    renderer.Run(frame, kEventPageScript);

    // As the host does, but after each batch: a script cannot run inside
    // the native call that sends the message.
    auto raise = [&](int first, int count) {
      renderer.Run(frame, RaiseEventsScript(first, count));
      std::vector<cefsim::SentMessage> sent = renderer.sent().Take();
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
    renderer.process().CloseBrowser(browser);
  }
  figures.live_after_close = cefsim::LiveObjectCount();
  return figures;
}

}  // namespace bench
