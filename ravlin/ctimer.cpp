// CTimer: the Interval rules (start, restart, stop, unchanged), Item, and the ThatTime event.
#include "ravlin/ctimer.h"

#include "ravlin/errors.h"
#include "ravlin/mtimer.h"

namespace ravlin {
namespace {

constexpr DISPID kThatTime = 1;

const wchar_t* TimerErrorText(long code) {
  return code == timers::kTooManyTimers ? L"No more than 10 timers allowed per class"
                                        : L"Can't create system timer";
}

}  // namespace

CTimerObject::CTimerObject() : DualInterface(IID__CTimer), events_(this, DIID___CTimer) {
  ::VariantInit(&item_);
}

CTimerObject::~CTimerObject() {
  // A running timer is held by the table, so an ending timer is always stopped.
  interval_ = 0;
  ::VariantClear(&item_);
}

STDMETHODIMP CTimerObject::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__CTimer) {
    *out = static_cast<_CTimer*>(this);
  } else if (iid == IID_IConnectionPointContainer) {
    *out = static_cast<IConnectionPointContainer*>(this);
  } else if (iid == IID_IProvideClassInfo) {
    *out = static_cast<IProvideClassInfo*>(this);
  } else if (iid == IID_ISupportErrorInfo) {
    *out = static_cast<ISupportErrorInfo*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP CTimerObject::get_Item(VARIANT* item) {
  if (item == nullptr) return E_POINTER;
  ::VariantInit(item);
  return ::VariantCopy(item, &item_);
}

STDMETHODIMP CTimerObject::put_Item(VARIANT item) { return ::VariantCopy(&item_, &item); }

STDMETHODIMP CTimerObject::putref_Item(VARIANT item) { return ::VariantCopy(&item_, &item); }

STDMETHODIMP CTimerObject::get_Interval(LONG* interval) {
  if (interval == nullptr) return E_POINTER;
  *interval = interval_;
  return S_OK;
}

STDMETHODIMP CTimerObject::put_Interval(LONG interval) {
  // Leaving the table may drop the last reference to this timer.
  AddRef();
  HRESULT result = S_OK;
  if (interval <= 0) {
    if (interval_ > 0) {
      interval_ = 0;
      timers::RemoveTimer(this);
    }
  } else if (interval != interval_) {
    if (interval_ > 0) timers::RemoveTimer(this);
    interval_ = interval;
    const long code = timers::StartTimer(this);
    if (code != 0) result = RaiseError(code, TimerErrorText(code), IID__CTimer);
  }
  Release();
  return result;
}

STDMETHODIMP CTimerObject::PulseTimer() {
  // A handler may stop this timer and so drop the table's reference.
  AddRef();
  events_.Fire(kThatTime);
  Release();
  return S_OK;
}

STDMETHODIMP CTimerObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
  return NewConnectionPointEnumerator({&events_}, points);
}

STDMETHODIMP CTimerObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  if (iid != DIID___CTimer) {
    *point = nullptr;
    return CONNECT_E_NOCONNECTION;
  }
  *point = &events_;
  AddRef();
  return S_OK;
}

}  // namespace ravlin
