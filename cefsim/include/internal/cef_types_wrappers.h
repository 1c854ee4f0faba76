// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// C++ forms of CEF's settings structs: zeroed with their size set when made,
// owning copies of their strings, freeing them when they go.
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_

#include <cstring>

#include "include/internal/cef_string.h"
#include "include/internal/cef_types.h"

// |traits| names the C struct (struct_type) and how to start (init), empty
// (clear) and copy (set) one.
template <class traits>
class CefStructBase : public traits::struct_type {
 public:
  using struct_type = typename traits::struct_type;

  CefStructBase() { Init(); }
  CefStructBase(const CefStructBase& r) : CefStructBase() { Set(r); }
  CefStructBase(const struct_type& r) : CefStructBase() { Set(r); }
  virtual ~CefStructBase() { traits::clear(this); }

  CefStructBase& operator=(const CefStructBase& s) {
    return operator=(static_cast<const struct_type&>(s));
  }
  CefStructBase& operator=(const struct_type& s) {
    if (this != &s)
      Set(s);
    return *this;
  }

 private:
  void Init() {
    std::memset(static_cast<struct_type*>(this), 0, sizeof(struct_type));
    traits::init(this);
  }
  void Set(const struct_type& source) {
    traits::clear(this);
    traits::set(&source, this);
  }
};

namespace cefsim {
namespace internal {

inline void CopyString(const cef_string_t& from, cef_string_t* to) {
  cef_string_utf16_set(from.str, from.length, to, 1);
}

}  // namespace internal
}  // namespace cefsim

struct CefSettingsTraits {
  using struct_type = cef_settings_t;

  static void init(struct_type* s) { s->size = sizeof(struct_type); }
  static void clear(struct_type* s) {
    for (cef_string_t* field : Strings(s))
      cef_string_utf16_clear(field);
  }
  static void set(const struct_type* src, struct_type* target) {
    *target = *src;  // The plain fields; each string gets a copy of its own.
    const StringFields from = Strings(const_cast<struct_type*>(src));
    const StringFields to = Strings(target);
    for (int i = 0; i < kStringCount; ++i) {
      *to.data[i] = cef_string_t{nullptr, 0, nullptr};
      cefsim::internal::CopyString(*from.data[i], to.data[i]);
    }
  }

 private:
  static constexpr int kStringCount = 15;
  struct StringFields {
    cef_string_t* data[kStringCount];
    cef_string_t* const* begin() const { return data; }
    cef_string_t* const* end() const { return data + kStringCount; }
  };
  static StringFields Strings(struct_type* s) {
    return {{&s->browser_subprocess_path, &s->framework_dir_path,
             &s->main_bundle_path, &s->cache_path, &s->root_cache_path,
             &s->user_data_path, &s->user_agent, &s->user_agent_product,
             &s->locale, &s->log_file, &s->javascript_flags,
             &s->resources_dir_path, &s->locales_dir_path,
             &s->accept_language_list, &s->cookieable_schemes_list}};
  }
};

using CefSettings = CefStructBase<CefSettingsTraits>;

struct CefBrowserSettingsTraits {
  using struct_type = cef_browser_settings_t;

  static void init(struct_type* s) { s->size = sizeof(struct_type); }
  static void clear(struct_type*) {}
  static void set(const struct_type* src, struct_type* target) {
    *target = *src;
  }
};

using CefBrowserSettings = CefStructBase<CefBrowserSettingsTraits>;

class CefRect : public cef_rect_t {
 public:
  CefRect() : cef_rect_t{0, 0, 0, 0} {}
  CefRect(int x, int y, int width, int height)
      : cef_rect_t{x, y, width, height} {}
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
