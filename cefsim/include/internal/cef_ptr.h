// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Intrusive reference-counted pointer with the semantics of CEF's CefRefPtr:
// copying takes a reference, destruction drops one.
#ifndef CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#define CEF_INCLUDE_INTERNAL_CEF_PTR_H_

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class CefRefPtr {
 public:
  typedef T element_type;

  CefRefPtr() : ptr_(nullptr) {}
  CefRefPtr(std::nullptr_t) : ptr_(nullptr) {}
  CefRefPtr(T* p) : ptr_(p) {
    if (ptr_)
      ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr<T>& r) : CefRefPtr(r.ptr_) {}
  template <typename U,
            typename = typename std::enable_if<
                std::is_convertible<U*, T*>::value>::type>
  CefRefPtr(const CefRefPtr<U>& r) : CefRefPtr(r.get()) {}
  CefRefPtr(CefRefPtr<T>&& r) noexcept : ptr_(r.ptr_) { r.ptr_ = nullptr; }
  template <typename U,
            typename = typename std::enable_if<
                std::is_convertible<U*, T*>::value>::type>
  CefRefPtr(CefRefPtr<U>&& r) noexcept : ptr_(r.release()) {}

  ~CefRefPtr() {
    if (ptr_)
      ptr_->Release();
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  CefRefPtr<T>& operator=(T* p) {
    if (p)
      p->AddRef();
    T* old = ptr_;
    ptr_ = p;
    if (old)
      old->Release();
    return *this;
  }
  CefRefPtr<T>& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }
  CefRefPtr<T>& operator=(const CefRefPtr<T>& r) { return *this = r.ptr_; }
  template <typename U>
  CefRefPtr<T>& operator=(const CefRefPtr<U>& r) {
    return *this = r.get();
  }
  CefRefPtr<T>& operator=(CefRefPtr<T>&& r) noexcept {
    CefRefPtr<T>(std::move(r)).swap(*this);
    return *this;
  }
  template <typename U>
  CefRefPtr<T>& operator=(CefRefPtr<U>&& r) noexcept {
    CefRefPtr<T>(std::move(r)).swap(*this);
    return *this;
  }

  void swap(CefRefPtr<T>& r) noexcept { std::swap(ptr_, r.ptr_); }

  // Hands the reference to the caller without dropping it.
  T* release() {
    T* p = ptr_;
    ptr_ = nullptr;
    return p;
  }

  template <typename U>
  bool operator==(const CefRefPtr<U>& r) const {
    return ptr_ == r.get();
  }
  template <typename U>
  bool operator!=(const CefRefPtr<U>& r) const {
    return ptr_ != r.get();
  }
  template <typename U>
  bool operator<(const CefRefPtr<U>& r) const {
    return ptr_ < r.get();
  }

 private:
  T* ptr_;
};

template <typename T>
bool operator==(const CefRefPtr<T>& a, std::nullptr_t) {
  return !a;
}
template <typename T>
bool operator==(std::nullptr_t, const CefRefPtr<T>& a) {
  return !a;
}
template <typename T>
bool operator!=(const CefRefPtr<T>& a, std::nullptr_t) {
  return static_cast<bool>(a);
}
template <typename T>
bool operator!=(std::nullptr_t, const CefRefPtr<T>& a) {
  return static_cast<bool>(a);
}
template <typename T, typename U>
bool operator==(const CefRefPtr<T>& a, const U* b) {
  return a.get() == b;
}
template <typename T, typename U>
bool operator!=(const CefRefPtr<T>& a, const U* b) {
  return a.get() != b;
}

// A borrowed pointer, valid only for the call it is passed to.
template <class T>
using CefRawPtr = T*;

#endif  // CEF_INCLUDE_INTERNAL_CEF_PTR_H_
