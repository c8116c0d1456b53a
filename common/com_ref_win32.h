// COM on a program's thread: the apartment for as long as it is needed, and
// an owning reference to an interface.
//
//   orvanel::ComApartment com;                 // first, on the thread that uses COM
//   orvanel::ComRef<IWICImagingFactory> factory;
//   CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
//                    IID_PPV_ARGS(factory.Put()));
//   factory->CreateDecoderFromFilename(...);   // Release()d at scope end
#pragma once

#include <objbase.h>

#include <utility>

namespace orvanel {

// A single-threaded apartment on the calling thread, for as long as this
// lives. Where the thread already has one, it stays as it is.
class ComApartment {
  public:
    ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (ok_) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool ok_;
};

template <typename T> class ComRef {
  public:
    ComRef() = default;
    // Takes over a reference the caller holds.
    explicit ComRef(T* owned) : p_(owned) {}
    ComRef(const ComRef& o) : p_(o.p_) {
        if (p_) {
            p_->AddRef();
        }
    }
    ComRef(ComRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComRef& operator=(ComRef o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComRef() {
        if (p_) {
            p_->Release();
        }
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For a function that hands out a new reference: the old one goes first.
    T** Put() {
        *this = ComRef();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  private:
    T* p_ = nullptr;
};

} // namespace orvanel
