// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Script contexts, script values and native handlers (V8 in real CEF).
#ifndef CEF_INCLUDE_CEF_V8_H_
#define CEF_INCLUDE_CEF_V8_H_

#include <vector>

#include "include/cef_base.h"

// Declares the bridge between native code and page scripts. Native code enters a CefV8Context,
// makes values with the Create functions of CefV8Value and hangs them on the object from
// GetGlobal; a script that calls such a function lands in CefV8Handler::Execute. Errors come back
// as CefV8Exception, either through an out parameter or stored on the value that was used. The
// classes refer to each other, and CefRefPtr members of a signature need only a declared type, so
// forward declarations are enough here.
class CefBrowser;
class CefFrame;
class CefV8Exception;
class CefV8Handler;
class CefV8StackFrame;
class CefV8Value;

// Call arguments in order; a call without arguments passes an empty list, so check size() before
// indexing.
typedef std::vector<CefRefPtr<CefV8Value>> CefV8ValueList;

// Registers script code that runs in every new script context of the render
// process, before OnContextCreated. Call from OnWebKitInitialized.
bool CefRegisterExtension(const CefString& extension_name,
                          const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler);

class CefV8Context : public virtual CefBaseRefCounted {
 public:
  // The context on top of the entered ones. Call InContext first when the code may also run
  // outside script.
  static CefRefPtr<CefV8Context> GetCurrentContext();
  static bool InContext();

  virtual bool IsValid() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual CefRefPtr<CefFrame> GetFrame() = 0;
  virtual CefRefPtr<CefV8Value> GetGlobal() = 0;
  // Pair each successful Enter with one Exit on the same context, on early returns too; otherwise
  // later code runs in the wrong context.
  virtual bool Enter() = 0;
  virtual bool Exit() = 0;
  virtual bool IsSame(CefRefPtr<CefV8Context> that) = 0;
  // The return value tells which out parameter to read: |retval| after true, |exception| after
  // false. |start_line| is the number given to the first line of |code| in error reports.
  virtual bool Eval(const CefString& code,
                    const CefString& script_url,
                    int start_line,
                    CefRefPtr<CefV8Value>& retval,
                    CefRefPtr<CefV8Exception>& exception) = 0;
};

// One handler can serve several functions, because Execute receives the called function's name and
// can branch on it.
class CefV8Handler : public virtual CefBaseRefCounted {
 public:
  // Called for a script call of a function made by CreateFunction. Returning
  // true with |exception| set throws it; true with |retval| set returns it.
  virtual bool Execute(const CefString& name,
                       CefRefPtr<CefV8Value> object,
                       const CefV8ValueList& arguments,
                       CefRefPtr<CefV8Value>& retval,
                       CefString& exception) = 0;
};

// Hooks for reading and writing named properties, handed to CreateObject. Results and error texts
// travel through the reference parameters, as in CefV8Handler::Execute.
class CefV8Accessor : public virtual CefBaseRefCounted {
 public:
  virtual bool Get(const CefString& name,
                   const CefRefPtr<CefV8Value> object,
                   CefRefPtr<CefV8Value>& retval,
                   CefString& exception) = 0;
  virtual bool Set(const CefString& name,
                   const CefRefPtr<CefV8Value> object,
                   const CefRefPtr<CefV8Value> value,
                   CefString& exception) = 0;
};

// Unlike CefV8Accessor this also has hooks for integer indexes, so a subclass must implement four
// methods: Get and Set, each by name and by index.
class CefV8Interceptor : public virtual CefBaseRefCounted {
 public:
  virtual bool Get(const CefString& name,
                   const CefRefPtr<CefV8Value> object,
                   CefRefPtr<CefV8Value>& retval,
                   CefString& exception) = 0;
  virtual bool Get(int index,
                   const CefRefPtr<CefV8Value> object,
                   CefRefPtr<CefV8Value>& retval,
                   CefString& exception) = 0;
  virtual bool Set(const CefString& name,
                   const CefRefPtr<CefV8Value> object,
                   const CefRefPtr<CefV8Value> value,
                   CefString& exception) = 0;
  virtual bool Set(int index,
                   const CefRefPtr<CefV8Value> object,
                   const CefRefPtr<CefV8Value> value,
                   CefString& exception) = 0;
};

// A read-only description of a script error, as delivered by Eval, CefV8Value::GetException and
// OnUncaughtException.
class CefV8Exception : public virtual CefBaseRefCounted {
 public:
  virtual CefString GetMessage() = 0;
  virtual CefString GetSourceLine() = 0;
  virtual CefString GetScriptResourceName() = 0;
  virtual int GetLineNumber() = 0;
};

// Valid indexes for GetFrame run from 0 to GetFrameCount() - 1: with a count of 3 they are 0, 1
// and 2.
class CefV8StackTrace : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual int GetFrameCount() = 0;
  virtual CefRefPtr<CefV8StackFrame> GetFrame(int index) = 0;
};

class CefV8StackFrame : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual CefString GetScriptName() = 0;
  virtual CefString GetFunctionName() = 0;
  virtual int GetLineNumber() = 0;
  virtual int GetColumn() = 0;
};

class CefV8Value : public virtual CefBaseRefCounted {
 public:
  typedef cef_v8_propertyattribute_t PropertyAttribute;

  // Objects, arrays and functions need an entered context; outside one these
  // return nullptr.
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int32 value);
  // For numbers above the int32 range: 3000000000 fits here but not in CreateInt, whose largest
  // value is 2147483647.
  static CefRefPtr<CefV8Value> CreateUInt(uint32 value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  // Either hook may be null; with both null the result is a plain object.
  static CefRefPtr<CefV8Value> CreateObject(
      CefRefPtr<CefV8Accessor> accessor,
      CefRefPtr<CefV8Interceptor> interceptor);
  // A negative |length| gives an array of length 0.
  static CefRefPtr<CefV8Value> CreateArray(int length);
  static CefRefPtr<CefV8Value> CreateFunction(const CefString& name,
                                              CefRefPtr<CefV8Handler> handler);

  virtual bool IsValid() = 0;
  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsBool() = 0;
  virtual bool IsInt() = 0;
  virtual bool IsUInt() = 0;
  virtual bool IsDouble() = 0;
  virtual bool IsDate() = 0;
  virtual bool IsString() = 0;
  // Arrays, functions and promises are objects in script too, so code that branches on the type
  // should test for those first.
  virtual bool IsObject() = 0;
  virtual bool IsArray() = 0;
  virtual bool IsArrayBuffer() = 0;
  virtual bool IsFunction() = 0;
  virtual bool IsPromise() = 0;
  virtual bool IsSame(CefRefPtr<CefV8Value> that) = 0;

  virtual bool GetBoolValue() = 0;
  virtual int32 GetIntValue() = 0;
  virtual uint32 GetUIntValue() = 0;
  virtual double GetDoubleValue() = 0;
  virtual CefString GetStringValue() = 0;

  virtual bool IsUserCreated() = 0;
  // A failed operation leaves its exception on this value object. Check after calls that can run
  // script, such as GetValue on a property with a getter, and clear it before going on.
  virtual bool HasException() = 0;
  virtual CefRefPtr<CefV8Exception> GetException() = 0;
  virtual bool ClearException() = 0;
  virtual bool WillRethrowExceptions() = 0;
  // With |rethrow| true, exceptions go on to the calling script instead of only being stored here;
  // by default they are not rethrown.
  virtual bool SetRethrowExceptions(bool rethrow) = 0;

  virtual bool HasValue(const CefString& key) = 0;
  virtual bool HasValue(int index) = 0;
  virtual bool DeleteValue(const CefString& key) = 0;
  virtual bool DeleteValue(int index) = 0;
  // The int overload is the better match for integer arguments, so GetValue(0) reads index 0 and
  // not a property named by a string.
  virtual CefRefPtr<CefV8Value> GetValue(const CefString& key) = 0;
  virtual CefRefPtr<CefV8Value> GetValue(int index) = 0;
  virtual bool SetValue(const CefString& key,
                        CefRefPtr<CefV8Value> value,
                        PropertyAttribute attribute) = 0;
  virtual bool SetValue(int index, CefRefPtr<CefV8Value> value) = 0;
  virtual bool GetKeys(std::vector<CefString>& keys) = 0;

  virtual int GetArrayLength() = 0;

  virtual CefString GetFunctionName() = 0;
  virtual CefRefPtr<CefV8Handler> GetFunctionHandler() = 0;
  // A null |object| makes the global object the receiver. The result is null when the call fails,
  // so test it before use and look at GetException for the reason.
  virtual CefRefPtr<CefV8Value> ExecuteFunction(
      CefRefPtr<CefV8Value> object,
      const CefV8ValueList& arguments) = 0;
  // For calls from outside script, such as a callback run later: |context| is the one to run in,
  // so the caller need not enter it first.
  virtual CefRefPtr<CefV8Value> ExecuteFunctionWithContext(
      CefRefPtr<CefV8Context> context,
      CefRefPtr<CefV8Value> object,
      const CefV8ValueList& arguments) = 0;
};

#endif  // CEF_INCLUDE_CEF_V8_H_
