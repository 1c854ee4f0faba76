// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/memory/event_page.h"
#include "bench/memory/event_run.h"
#include "bench/support/bench_page.h"
#include "bench/support/scratch_directory.h"
#include "cefsim/host/renderer_host.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_dispatcher.h"

namespace bench {

// Starts the renderer executable on the bench page, raises numbered events in batches through
// scripts, and samples the process's resident memory between phases. Messages come back through
// the host's handler into the dispatcher, which counts each "tick" and, if the plan asks for it,
// answers. The three phases share one running event number. A batch that fails ends the run early,
// and the figures of later phases keep their initial values.
ExecutableRunFigures RunThroughExecutable(const std::string& executable,
                                          const EventRunPlan& plan) {
  ExecutableRunFigures figures;
  ScratchDirectory directory("memory");  // The renderer's cef.log goes there.
  host::RendererHost host;
  host::RendererOptions options;
  options.executable = executable;
  options.working_directory = directory.path();
  options.timeout = std::chrono::seconds(60);
  const BenchPage page = StartBenchPage(host, options, kEventPageScript);
  if (!page.frame) {
    figures.error = page.error;
    return figures;
  }
  CefRefPtr<CefFrame> frame = page.frame;

  // The host answers every "tick" with a "tock" carrying the same arguments.
  hostkit::ClientEventDispatcher dispatcher;
  dispatcher.SetHandler(
      "tick", [&](CefRefPtr<CefFrame> from, const hostkit::ClientEvent& event) {
        ++figures.received;
        if (plan.answer)
          hostkit::DeliverEvent(from, "tock", event.arguments);
      });
  host.SetMessageHandler([&](const host::ReceivedMessage& received) {
    dispatcher.Dispatch(received.frame, received.message);
  });

  // Runs one batch and waits for its messages. The wait comes first in the return, so it happens
  // even when the script failed. Only the first script error is kept.
  auto raise = [&](int first, int count) {
    const cefsim::channel::ScriptOutcome outcome =
        host.ExecuteJavaScript(frame, Utf16(RaiseEventsScript(first, count)));
    if (!outcome.ok && figures.error.empty())
      figures.error = "raise: " + outcome.exception + host.error();
    return host.WaitForPending() && outcome.ok;
  };

  const pid_t pid = host.pid();
  figures.loaded = ReadResidentMemory(pid);
  int sent = 0;
  // Batches are never split: 1500 warm-up events in batches of 1000 raise 2000. The batch size
  // must be above zero for the loop to advance.
  for (; sent < plan.warm_up_events; sent += plan.batch) {
    if (!raise(sent, plan.batch))
      return figures;
  }
  figures.warm = ReadResidentMemory(pid);
  for (int done = 0; done < plan.events;
       done += plan.batch, sent += plan.batch) {
    if (!raise(sent, plan.batch))
      return figures;
  }
  figures.end = ReadResidentMemory(pid);
  for (int done = 0; done < plan.then_events;
       done += plan.batch, sent += plan.batch) {
    if (!raise(sent, plan.batch))
      return figures;
  }
  figures.then = ReadResidentMemory(pid);

  const cefsim::channel::ScriptOutcome last =
      host.ExecuteJavaScript(frame, u"answered");
  figures.answered = last.ok ? std::stoi(last.value) : -1;
  // The exit status is awaited only once Quit has succeeded.
  figures.clean_exit = host.Quit() && [&] {
    const host::ExitStatus status = host.WaitForExit();
    return status.exited && status.code == 0;
  }();
  return figures;
}

}  // namespace bench
