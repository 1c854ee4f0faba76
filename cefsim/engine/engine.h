// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The V8 isolate of the render process and what the stand-in keeps beside
// it: one record per script context (found through the context's embedder
// data), the wrappers that hold V8 handles, and the reporting of exceptions.
#ifndef CEFSIM_ENGINE_ENGINE_H_
#define CEFSIM_ENGINE_ENGINE_H_

#include <v8.h>

#include <memory>

#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/script_engine.h"
#include "cefsim/renderer/security_origin.h"

namespace cefsim {
namespace internal {

// Whether values made in one context may still be used. A released context
// gets a fresh state, as CEF makes one on demand for a context it no longer
// tracks: values made later in it (a kept function called after its frame
// navigated) are usable, those made before are not.
struct ContextState {
  bool valid = true;
};

// The stand-in's view of one v8::Context.
struct ContextRecord {
  Frame* frame = nullptr;      // Null once released.
  ScriptHost* host = nullptr;  // Null once released.
  std::shared_ptr<ContextState> state = std::make_shared<ContextState>();
  v8::Global<v8::Context> context;  // Weak once released.
};

// Something that holds V8 handles and must let go of them before the
// isolate goes: every attached one is told when the engine stops.
class EngineHandle {
 public:
  EngineHandle() = default;
  EngineHandle(const EngineHandle&) = delete;
  EngineHandle& operator=(const EngineHandle&) = delete;
  virtual ~EngineHandle();

  // Attaches to the running engine; false without one.
  bool AttachToEngine();

  // Drops every V8 handle; called once, while the isolate still lives. The
  // handle is detached by then and may delete itself.
  virtual void OnEngineStopped() = 0;

  // A context was released: what belonged to |state| can no longer be used,
  // and its handles would only keep the context's objects alive (a handler
  // holding a value of its own context would never be collected).
  virtual void OnContextReleased(const ContextState* state) {}

 private:
  friend class Engine;
  bool attached_ = false;
  EngineHandle* previous_ = nullptr;
  EngineHandle* next_ = nullptr;
};

// The running engine's one |T| (an EngineHandle that clears |*instance| when
// the engine stops), made and attached on first use; null without an engine.
template <typename T>
T* AttachedInstance(T** instance) {
  if (!*instance) {
    T* made = new T();
    if (!made->AttachToEngine()) {
      delete made;
      return nullptr;
    }
    *instance = made;
  }
  return *instance;
}

class Engine {
 public:
  // The running engine, or null outside a render process.
  static Engine* Get();
  static v8::Isolate* GetIsolate();

  v8::Isolate* isolate() const { return isolate_; }

  // A new context for |frame| with the registered extensions installed; the
  // process ends when one of them fails, as Blink's CHECK ends it.
  v8::Local<v8::Context> NewContext(Frame* frame,
                                    ScriptHost* host,
                                    bool main_world);
  void Release(v8::Local<v8::Context> context);
  // A full collection; its weak callbacks run before it returns. Call with
  // no handle to what should go on the stack.
  void CollectGarbage();

  // The record of |context|; null for a context the stand-in did not make.
  static ContextRecord* RecordOf(v8::Local<v8::Context> context);
  // The state that values made now in the current context take; null when
  // no context is entered.
  std::shared_ptr<ContextState> CurrentState();

  // Frames of the stack trace captured for uncaught exceptions; 0 when the
  // host did not ask for them.
  int uncaught_exception_stack_size() const { return stack_size_; }
  void set_uncaught_exception_stack_size(int frames);

  void Link(EngineHandle* handle);
  void Unlink(EngineHandle* handle);

 private:
  friend void StartScriptEngine();
  friend void StopScriptEngine();

  Engine();
  ~Engine();

  void RegisterExtensions();

  v8::Isolate* isolate_ = nullptr;
  v8::ArrayBuffer::Allocator* allocator_ = nullptr;
  std::vector<std::unique_ptr<ContextRecord>> records_;
  EngineHandle* handles_ = nullptr;
  int stack_size_ = 0;
};

// Whether the frame's browser lets file: pages keep their origin.
FileAccess FileAccessOf(Frame* frame);

// Embedder data slot of a context that points to its ContextRecord.
constexpr int kContextRecordSlot = 1;

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_ENGINE_H_
