// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Handlers by name, as the event dispatcher and the request router keep
// them, with the rules they share: an empty handler removes its name, a
// handler may replace or remove any handler while it runs (the one running
// lives until it returns), and what a handler throws is caught.
#ifndef HOSTKIT_HANDLER_TABLE_H_
#define HOSTKIT_HANDLER_TABLE_H_

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "include/cef_base.h"

namespace hostkit {

// Runs |call|. In a kit compiled with exceptions, false when it threw, with
// what it threw in |error|; under CEF's own compiler flags there are no
// exceptions, and it only runs |call|.
template <typename Call>
bool RunCatching(Call&& call, std::string* error) {
#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
  try {
    call();
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  } catch (...) {
    *error = "unknown exception";
    return false;
  }
#else
  call();
#endif
  return true;
}

enum class HandlerRun {
  kRan,        // The handler ran and returned.
  kNoHandler,  // None for the name.
  kThrew,      // It threw; caught.
};

// |Handler| is a std::function.
template <typename Handler>
class HandlerTable {
 public:
  void Set(const CefString& name, Handler handler) {
    if (handler)
      handlers_[name] = std::make_shared<const Handler>(std::move(handler));
    else
      handlers_.erase(name);
  }

  bool Has(const CefString& name) const { return handlers_.count(name) != 0; }

  // Runs the handler for |name| with |args|; |error| gets what it threw.
  template <typename... Args>
  HandlerRun Run(const CefString& name, std::string* error, Args&&... args) {
    auto found = handlers_.find(name);
    if (found == handlers_.end())
      return HandlerRun::kNoHandler;
    // Held here: the handler may replace or remove itself while it runs.
    const std::shared_ptr<const Handler> handler = found->second;
    return RunCatching([&] { (*handler)(std::forward<Args>(args)...); }, error)
               ? HandlerRun::kRan
               : HandlerRun::kThrew;
  }

 private:
  // Shared, so that a run keeps its handler alive without copying what it
  // captures.
  std::map<CefString, std::shared_ptr<const Handler>> handlers_;
};

}  // namespace hostkit

#endif  // HOSTKIT_HANDLER_TABLE_H_
