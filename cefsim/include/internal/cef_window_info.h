// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Where a browser's window goes, as a host hands it to CreateBrowser. The
// stand-in opens no window: it accepts whatever a host sets here.
#ifndef CEF_INCLUDE_INTERNAL_CEF_WINDOW_INFO_H_
#define CEF_INCLUDE_INTERNAL_CEF_WINDOW_INFO_H_

#if defined(_WIN32)
#include <windows.h>
// Its GetMessage macro would otherwise rename CefV8Exception::GetMessage in
// the headers that follow but not where a source has undefined it.
#undef GetMessage
#endif

#include "include/internal/cef_string.h"
#include "include/internal/cef_types.h"
#include "include/internal/cef_types_wrappers.h"

#if defined(_WIN32)
#define cef_window_handle_t HWND
#define kNullWindowHandle NULL

typedef struct _cef_window_info_t {
  DWORD ex_style;
  cef_string_t window_name;
  DWORD style;
  cef_rect_t bounds;
  cef_window_handle_t parent_window;
  HMENU menu;
  int windowless_rendering_enabled;
  int shared_texture_enabled;
  int external_begin_frame_enabled;
  cef_window_handle_t window;
} cef_window_info_t;
#else
#define cef_window_handle_t unsigned long
#define kNullWindowHandle 0

typedef struct _cef_window_info_t {
  cef_string_t window_name;
  cef_rect_t bounds;
  cef_window_handle_t parent_window;
  int windowless_rendering_enabled;
  int shared_texture_enabled;
  int external_begin_frame_enabled;
  cef_window_handle_t window;
} cef_window_info_t;
#endif

typedef cef_window_handle_t CefWindowHandle;

struct CefWindowInfoTraits {
  using struct_type = cef_window_info_t;

  static void init(struct_type*) {}
  static void clear(struct_type* s) { cef_string_utf16_clear(&s->window_name); }
  static void set(const struct_type* src, struct_type* target) {
    *target = *src;
    target->window_name = cef_string_t{nullptr, 0, nullptr};
    cefsim::internal::CopyString(src->window_name, &target->window_name);
  }
};

class CefWindowInfo : public CefStructBase<CefWindowInfoTraits> {
 public:
  using parent = CefStructBase<CefWindowInfoTraits>;

  CefWindowInfo() : parent() {}
  explicit CefWindowInfo(const cef_window_info_t& r) : parent(r) {}
  explicit CefWindowInfo(const CefWindowInfo& r) : parent(r) {}
  CefWindowInfo& operator=(const CefWindowInfo&) = default;

  void SetAsChild(CefWindowHandle parent_handle, const CefRect& window_bounds) {
    parent_window = parent_handle;
    bounds = window_bounds;
  }
#if defined(_WIN32)
  void SetAsPopup(CefWindowHandle parent_handle, const CefString& name) {
    style =
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
    parent_window = parent_handle;
    cef_string_utf16_set(name.c_str(), name.length(), &window_name, 1);
  }
#endif
  void SetAsWindowless(CefWindowHandle parent_handle) {
    windowless_rendering_enabled = true;
    parent_window = parent_handle;
  }
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_WINDOW_INFO_H_
