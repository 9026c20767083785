// One connection point for an outgoing dispatch interface, and the enumerators over points and
// connections.
#pragma once

#include <vector>

#include "ravlin/com_object.h"

namespace ravlin {

// Lives inside its container and shares the container's reference count.
class EventConnectionPoint : public IConnectionPoint {
 public:
  EventConnectionPoint(IConnectionPointContainer* container, const IID& eventInterface)
      : container_(container), eventInterface_(eventInterface) {}
  ~EventConnectionPoint();

  // Calls `id` (no arguments) on every sink connected when the event starts.
  void Fire(DISPID id);

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return container_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return container_->Release(); }

  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

 private:
  struct Connection {
    DWORD cookie;
    IDispatch* sink;  // counted
  };
  IConnectionPointContainer* container_;
  const IID& eventInterface_;
  std::vector<Connection> connections_;
  DWORD nextCookie_ = 1;
};

// An enumerator over the connection points of a container.
HRESULT NewConnectionPointEnumerator(const std::vector<IConnectionPoint*>& points,
                                     IEnumConnectionPoints** enumerator);

}  // namespace ravlin
