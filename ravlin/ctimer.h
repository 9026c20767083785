// CTimer: one windowless timer with its Interval, Item and ThatTime event.
#pragma once

#include "ravlin/com_object.h"
#include "ravlin/connection_point.h"
#include "ravlin/type_library.h"

namespace ravlin {

class CTimerObject : public DualInterface<_CTimer>,
                     public IConnectionPointContainer,
                     public IProvideClassInfo,
                     public ISupportErrorInfo,
                     private RefCounted {
 public:
  CTimerObject();
  ~CTimerObject() override;

  // What MTimer shares with the timer: its system timer identifier and interval.
  UINT_PTR SystemId() const { return systemId_; }
  void SetSystemId(UINT_PTR id) { systemId_ = id; }
  long IntervalValue() const { return interval_; }
  void SetIntervalValue(long interval) { interval_ = interval; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return AddReference(); }
  STDMETHODIMP_(ULONG) Release() override { return DropReference(); }

  // _CTimer
  STDMETHODIMP get_Item(VARIANT* item) override;
  STDMETHODIMP put_Item(VARIANT item) override;
  STDMETHODIMP putref_Item(VARIANT item) override;
  STDMETHODIMP get_Interval(LONG* interval) override;
  STDMETHODIMP put_Interval(LONG interval) override;
  STDMETHODIMP PulseTimer() override;

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IProvideClassInfo: lets hosts find the event interface.
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override { return TypeInfoOf(CLSID_CTimer, info); }

  // ISupportErrorInfo
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == IID__CTimer ? S_OK : S_FALSE;
  }

 private:
  EventConnectionPoint events_;
  VARIANT item_;
  long interval_ = 0;
  UINT_PTR systemId_ = 0;
};

}  // namespace ravlin
