// GSubclass: the public face of MSubclass, a dual interface whose members act like free functions.
#pragma once

#include "ravlin/com_object.h"
#include "ravlin/type_library.h"

namespace ravlin {

// Declares a COM object that keeps no data of its own beyond its base classes, so every instance
// acts on the same shared subclassing state. Its reference count comes from RefCounted, which also
// keeps the module loaded while an instance lives.
class GSubclassObject : public DualInterface<_GSubclass>,
                        public ISupportErrorInfo,
                        private RefCounted {
 public:
  GSubclassObject() : DualInterface(IID__GSubclass) {}

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return AddReference(); }
  STDMETHODIMP_(ULONG) Release() override { return DropReference(); }

  // _GSubclass
  STDMETHODIMP AttachMessage(_ISubclass** client, LONG window, LONG message) override;
  STDMETHODIMP DetachMessage(_ISubclass** client, LONG window, LONG message) override;
  STDMETHODIMP get_CurrentMessage(LONG* message) override;
  STDMETHODIMP CallOldWindowProc(LONG window, LONG message, LONG_PTR wParam, LONG_PTR lParam,
                                 LONG_PTR* result) override;

  // ISupportErrorInfo
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    // This matches the interface identifier that AttachMessage gives to RaiseError, so callers
    // know to fetch the error object.
    return iid == IID__GSubclass ? S_OK : S_FALSE;
  }

 private:
};

}  // namespace ravlin
