// Connection point, event firing and the two enumerators (over snapshots taken when created).
#include "ravlin/connection_point.h"

#include <algorithm>
#include <utility>

namespace ravlin {
namespace {

// Keeps the sinks connected to one event interface and calls them when the event fires. Advise
// stores a counted sink under a new cookie, Unadvise removes it by that cookie, and the destructor
// releases those still connected. Fire and the enumerators work on copies that hold their own
// references, so the connection list may change while they are in use. The Hold and Drop overloads
// let one Enumerator template serve both points and connections.
void Hold(IConnectionPoint* point) { point->AddRef(); }
void Drop(IConnectionPoint* point) { point->Release(); }
void Hold(const CONNECTDATA& data) { data.pUnk->AddRef(); }
void Drop(const CONNECTDATA& data) { data.pUnk->Release(); }

// IEnumX over a list of items that each hold one reference.
template <typename EnumInterface, typename Item>
class Enumerator : public EnumInterface, private RefCounted {
 public:
  // The list is copied and each item gets its own reference, dropped again in the destructor. The
  // object starts with a count of one, which belongs to whoever asked for it.
  Enumerator(const std::vector<Item>& items, const IID& iid, size_t position = 0)
      : items_(items), iid_(iid), position_(position) {
    for (const Item& item : items_) Hold(item);
  }
  ~Enumerator() override {
    for (const Item& item : items_) Drop(item);
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == iid_) {
      *out = static_cast<EnumInterface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddReference(); }
  STDMETHODIMP_(ULONG) Release() override { return DropReference(); }

  // Each item handed out carries a reference that the caller must release. With 3 items and
  // position 2, asking for 2 gives 1 and S_FALSE. The fetched count may be null only when at most
  // one item is asked for.
  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    if (out == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG given = 0;
    while (given < count && position_ < items_.size()) {
      out[given] = items_[position_++];
      Hold(out[given]);
      ++given;
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  // The position stops at the end, so the subtraction cannot wrap. With 3 items at position 1,
  // skipping 5 moves to 3 and returns S_FALSE.
  STDMETHODIMP Skip(ULONG count) override {
    const size_t left = items_.size() - position_;
    position_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    position_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(EnumInterface** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = new (std::nothrow) Enumerator(items_, iid_, position_);
    return *copy == nullptr ? E_OUTOFMEMORY : S_OK;
  }

 private:
  std::vector<Item> items_;
  // Only a reference is stored, so the identifier passed in must outlive the enumerator and its
  // clones.
  const IID& iid_;
  size_t position_;
};

}  // namespace

EventConnectionPoint::~EventConnectionPoint() {
  for (const Connection& connection : connections_) connection.sink->Release();
}

void EventConnectionPoint::Fire(DISPID id) {
  // Handlers may connect, disconnect or stop the timer while the event runs.
  std::vector<IDispatch*> sinks;
  // The extra reference keeps a sink alive if a handler disconnects it; it still gets this event,
  // while a sink added meanwhile waits for the next.
  for (const Connection& connection : connections_) {
    connection.sink->AddRef();
    sinks.push_back(connection.sink);
  }
  for (IDispatch* sink : sinks) {
    DISPPARAMS none = {};
    // The result is ignored, so one failing handler does not keep the event from the others.
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                 nullptr);
    sink->Release();
  }
}

STDMETHODIMP EventConnectionPoint::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP EventConnectionPoint::GetConnectionInterface(IID* iid) {
  if (iid == nullptr) return E_POINTER;
  *iid = eventInterface_;
  return S_OK;
}

STDMETHODIMP EventConnectionPoint::GetConnectionPointContainer(
    IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  *container = container_;
  container_->AddRef();
  return S_OK;
}

STDMETHODIMP EventConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  if (sink == nullptr) return E_POINTER;
  IDispatch* events = nullptr;
  if (FAILED(sink->QueryInterface(eventInterface_, reinterpret_cast<void**>(&events)))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  // The reference obtained by QueryInterface passes to the list, so no further AddRef is needed.
  // Cookies start at 1, which leaves 0 to mean no connection.
  connections_.push_back(Connection{nextCookie_, events});
  *cookie = nextCookie_++;
  return S_OK;
}

STDMETHODIMP EventConnectionPoint::Unadvise(DWORD cookie) {
  const auto found = std::find_if(connections_.begin(), connections_.end(),
                                  [cookie](const Connection& c) { return c.cookie == cookie; });
  if (found == connections_.end()) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = found->sink;
  // The entry goes before the release, because releasing may run the sink's own code, which could
  // call back into this list.
  connections_.erase(found);
  sink->Release();
  return S_OK;
}

STDMETHODIMP EventConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections == nullptr) return E_POINTER;
  std::vector<CONNECTDATA> data;
  // These copies are uncounted; the enumerator takes its references while the connections still
  // hold theirs.
  for (const Connection& connection : connections_) {
    data.push_back(CONNECTDATA{connection.sink, connection.cookie});
  }
  *connections =
      new (std::nothrow) Enumerator<IEnumConnections, CONNECTDATA>(data, IID_IEnumConnections);
  return *connections == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT NewConnectionPointEnumerator(const std::vector<IConnectionPoint*>& points,
                                     IEnumConnectionPoints** enumerator) {
  if (enumerator == nullptr) return E_POINTER;
  *enumerator = new (std::nothrow)
      Enumerator<IEnumConnectionPoints, IConnectionPoint*>(points, IID_IEnumConnectionPoints);
  return *enumerator == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace ravlin
