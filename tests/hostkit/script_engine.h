// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A bare V8 context (the engine under the CEF stand-in, and CEF's), for
// running the kit's output as a page would, without any CEF in between.
#ifndef TESTS_HOSTKIT_SCRIPT_ENGINE_H_
#define TESTS_HOSTKIT_SCRIPT_ENGINE_H_

#include <memory>
#include <string>

namespace hostkit_test {

class ScriptEngine {
 public:
  ScriptEngine();
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Runs |code| as a global script. Returns false when it throws, with the
  // exception's text in |error|. |result| gets the completion value as a
  // string (String(value)), unit for unit.
  bool Run(const std::u16string& code,
           std::u16string* result = nullptr,
           std::u16string* error = nullptr);
  bool Run(const std::string& ascii_code,
           std::u16string* result = nullptr,
           std::u16string* error = nullptr);

  // Sets a global variable to a string, without going through script text.
  void SetGlobalString(const std::string& name, const std::u16string& value);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// |text| for failure messages: ASCII as is, other units as \uXXXX.
std::string Printable(const std::u16string& text);

// Reads a whole file as UTF-8 bytes widened unit by unit (the page script is
// ASCII).
std::u16string ReadAsciiFile(const std::string& path);

}  // namespace hostkit_test

#endif  // TESTS_HOSTKIT_SCRIPT_ENGINE_H_
