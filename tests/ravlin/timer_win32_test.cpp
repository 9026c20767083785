// ravlin's windowless timers on the thread's message loop: ticks, the Interval rules, the table of
// running timers, errors, the ThatTime connection point, and late binding.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/ravlin/ravlin_test_support_win32.h"
#include "ui/com_client_win32.h"

namespace nimbra::test {
namespace {

// The library's system timer calls, recorded by patched imports.
struct TimerCalls {
  // Ids as SetTimer returned them, in call order, to be compared with those passed to KillTimer.
  std::vector<UINT_PTR> started;
  std::vector<UINT_PTR> killed;
};
TimerCalls g_calls;
// The replacement functions are plain callbacks and reach the real ones through these pointers,
// which are set while a RecordedTimerCalls exists.
ImportPatch* g_setTimerPatch = nullptr;
ImportPatch* g_killTimerPatch = nullptr;

UINT_PTR WINAPI RecordSetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback) {
  // The real call comes first because the id is known only from its result: for a new timer
  // without a window the system picks the id and ignores the one passed in.
  const UINT_PTR made =
      g_setTimerPatch->original<decltype(&::SetTimer)>()(window, id, elapse, callback);
  g_calls.started.push_back(made);
  return made;
}
BOOL WINAPI RecordKillTimer(HWND window, UINT_PTR id) {
  g_calls.killed.push_back(id);
  return g_killTimerPatch->original<decltype(&::KillTimer)>()(window, id);
}
// 0 is how SetTimer reports failure.
UINT_PTR WINAPI FailSetTimer(HWND, UINT_PTR, UINT, TIMERPROC) { return 0; }

// Patches both imports for its lifetime and resets the counts. Since the pointers and counts are
// global, only one may exist at a time.
class RecordedTimerCalls {
 public:
  RecordedTimerCalls()
      : setTimer_(RavlinModule(), "user32.dll", "SetTimer",
                  reinterpret_cast<const void*>(&RecordSetTimer)),
        killTimer_(RavlinModule(), "user32.dll", "KillTimer",
                   reinterpret_cast<const void*>(&RecordKillTimer)) {
    g_setTimerPatch = &setTimer_;
    g_killTimerPatch = &killTimer_;
    g_calls = TimerCalls{};
  }
  ~RecordedTimerCalls() {
    g_setTimerPatch = nullptr;
    g_killTimerPatch = nullptr;
  }
  // To be checked before trusting the counts: with an import left unpatched they would stay at
  // zero.
  bool applied() const { return setTimer_.applied() && killTimer_.applied(); }

 private:
  ImportPatch setTimer_;
  ImportPatch killTimer_;
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { UseRavlin(); }
};

TEST_F(TimerTest, TicksArriveOnTheMessageLoopUntilIntervalIsZero) {
  int ticks = 0;
  TimerHolder timer([&ticks] { ++ticks; });
  ASSERT_EQ(S_OK, timer.Create());
  EXPECT_EQ(0, timer.Interval());
  PumpMessages(60);
  EXPECT_EQ(0, ticks) << "a new timer is stopped";

  ASSERT_EQ(S_OK, timer.SetInterval(10));
  // The system timer is running, but nothing has dispatched messages since it was started.
  EXPECT_EQ(0, ticks) << "ticks come from the message loop only";
  EXPECT_TRUE(PumpMessages(5000, [&] { return ticks >= 3; }));
  ASSERT_EQ(S_OK, timer.SetInterval(0));
  // Read after the stop. The 100 ms that follow are ten of the old intervals, and would also bring
  // out a tick message still waiting in the queue.
  const int stoppedAt = ticks;
  PumpMessages(100);
  EXPECT_EQ(stoppedAt, ticks);
}

TEST_F(TimerTest, HandlerMayStopItsOwnTimer) {
  int ticks = 0;
  // Declared before it is filled because the handler refers to it by reference; ticks come from
  // the message loop, by which time it is set.
  std::unique_ptr<TimerHolder> timer;
  timer = std::make_unique<TimerHolder>([&] {
    ++ticks;
    timer->SetInterval(0);
  });
  ASSERT_EQ(S_OK, timer->Create());
  ASSERT_EQ(S_OK, timer->SetInterval(1));
  EXPECT_TRUE(PumpMessages(5000, [&] { return ticks > 0; }));
  // Windows raises an interval of 1 to its minimum of 10 ms, so 80 ms leave room for several more
  // ticks if the stop inside the handler had no effect.
  PumpMessages(80);
  EXPECT_EQ(1, ticks);
  EXPECT_EQ(0, timer->Interval());
}

// One sequence of Interval writes and its effect. For {40, 70} the first write starts a system
// timer, the second starts another and releases the first: 2 started, 1 released, 70 read back. A
// negative value reads back as 0.
struct IntervalCase {
  const char* what;
  std::vector<long> writes;
  long interval;                // read back at the end
  size_t systemTimersStarted;   // SetTimer calls
  size_t systemTimersReleased;  // KillTimer calls
};

TEST_F(TimerTest, IntervalWritesStartRestartOrStopOnlyWhenTheyChangeSomething) {
  const IntervalCase cases[] = {
      {"zero on a stopped timer", {0}, 0, 0, 0},
      {"negative on a stopped timer", {-5}, 0, 0, 0},
      {"start", {40}, 40, 1, 0},
      {"the same value keeps the running system timer", {40, 40}, 40, 1, 0},
      {"a new value replaces the system timer", {40, 70}, 70, 2, 1},
      {"negative on a running timer stops it", {40, -1}, 0, 1, 1},
      {"stop twice", {40, 0, 0}, 0, 1, 1},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TimerHolder timer([] {});
    ASSERT_EQ(S_OK, timer.Create());
    // Made after Create(), so that only the writes are counted, and destroyed before `timer`,
    // which is declared earlier.
    RecordedTimerCalls calls;
    ASSERT_TRUE(calls.applied());
    for (long write : c.writes) EXPECT_EQ(S_OK, timer.SetInterval(write));
    EXPECT_EQ(c.interval, timer.Interval());
    EXPECT_EQ(c.systemTimersStarted, g_calls.started.size());
    ASSERT_EQ(c.systemTimersReleased, g_calls.killed.size());
    // The released timer must be the first one started; after {40, 70} that is the one made for
    // 40, not its replacement.
    if (c.systemTimersReleased == 1) {
      EXPECT_EQ(g_calls.started.front(), g_calls.killed.front());
    }
    // Some cases end with the timer running, and the table's reference would keep it so. Stopped
    // after the counts have been compared, so this release is not included.
    timer.SetInterval(0);
  }
}

TEST_F(TimerTest, FailingSystemTimerRaisesCantCreateAndLeavesTheTimerStopped) {
  TimerHolder timer([] {});
  ASSERT_EQ(S_OK, timer.Create());
  {
    ImportPatch fail(RavlinModule(), "user32.dll", "SetTimer",
                     reinterpret_cast<const void*>(&FailSetTimer));
    ASSERT_TRUE(fail.applied());
    ExpectRavlinError(timer.SetInterval(30), 13652, "Can't create system timer");
    // The refused 30 is not stored; Interval tells whether the timer really runs.
    EXPECT_EQ(0, timer.Interval());

    // The same error reaches a late-bound caller as an exception.
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"Interval");
    ASSERT_EQ(S_OK, timer.timer()->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    VARIANT value;
    value.vt = VT_I4;
    value.lVal = 30;
    // Automation wants the new value of a property put as a named argument with this id, hence one
    // argument and one name in the parameters.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    // Zeroed because its strings are freed below; SysFreeString accepts null for one that was not
    // filled in.
    EXCEPINFO exception = {};
    EXPECT_EQ(DISP_E_EXCEPTION, timer.timer()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT,
                                                      &params, nullptr, &exception, nullptr));
    // 0x3554 is 13652, the error number expected above; 0x8004 in the upper half marks a failure
    // code defined by an interface.
    EXPECT_EQ(static_cast<HRESULT>(0x80043554), exception.scode);
    EXPECT_STREQ(L"Can't create system timer", exception.bstrDescription);
    EXPECT_STREQ(L"ravlin.WindowProc", exception.bstrSource);
    ::SysFreeString(exception.bstrDescription);
    ::SysFreeString(exception.bstrSource);
    ::SysFreeString(exception.bstrHelpFile);
  }
  EXPECT_EQ(S_OK, timer.SetInterval(30)) << "works again once the system gives timers";
}

TEST_F(TimerTest, TableHoldsOneHundredRunningTimersAndReusesFreedPlaces) {
  std::vector<std::unique_ptr<TimerHolder>> timers;
  HRESULT refused = S_OK;
  // With 100 timers held the loop makes one more attempt, which has to fail. If it succeeded, the
  // size would be 101, the loop would end and `refused` would still be S_OK. The exact count also
  // needs an empty table at the start, so earlier tests must not leave timers running.
  while (timers.size() <= 100) {
    auto timer = std::make_unique<TimerHolder>([] {});
    ASSERT_EQ(S_OK, timer->Create());
    // Ten minutes, so that no tick comes during the test.
    refused = timer->SetInterval(600000);
    if (FAILED(refused)) {
      ExpectRavlinError(refused, 13651, "No more than 10 timers allowed per class");
      EXPECT_EQ(0, timer->Interval());
      break;
    }
    timers.push_back(std::move(timer));
  }
  ASSERT_TRUE(FAILED(refused)) << "a 101st running timer was accepted";
  EXPECT_EQ(100u, timers.size());

  // Frees place 50 of 0 to 99 in order of creation, not the last one, so the table has to find a
  // gap in the middle.
  timers[timers.size() / 2]->SetInterval(0);
  TimerHolder next([] {});
  ASSERT_EQ(S_OK, next.Create());
  EXPECT_EQ(S_OK, next.SetInterval(600000)) << "the freed place is taken";
  TimerHolder overflow([] {});
  ASSERT_EQ(S_OK, overflow.Create());
  // 99 old timers and `next` fill the table again. 0x3553 is 13651, the same error as in the loop.
  EXPECT_EQ(static_cast<HRESULT>(0x80043553), overflow.SetInterval(600000));
}

// Counts ThatTime calls; stays alive while a connection point holds it.
class CountingSink : public IDispatch {
 public:
  int ticks = 0;
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    // The event interface is accepted too, as a connection point may ask the sink for it on
    // Advise.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(__CTimer)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Does not delete at zero: the sinks are local variables of the tests, and the count is there to
  // be compared.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    if (id == 1) ++ticks;
    return S_OK;
  }
  // The 1 stands for the test's own hold, so a connected sink shows 2 and a released one 1 again.
  ULONG references = 1;
};

// Returns null if the object has no connection points or lacks this one; otherwise the caller must
// release the point. Its own reference keeps it valid after the container is released.
IConnectionPoint* EventPoint(IUnknown* timer) {
  IConnectionPointContainer* container = nullptr;
  timer->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  IConnectionPoint* point = nullptr;
  if (container != nullptr) {
    container->FindConnectionPoint(__uuidof(__CTimer), &point);
    container->Release();
  }
  return point;
}

TEST_F(TimerTest, RunningTimerOutlivesItsClientsReferences) {
  // A bare pointer instead of a TimerHolder, so that the test itself decides when the last client
  // reference goes.
  _CTimer* timer = nullptr;
  ASSERT_EQ(S_OK, ::CoCreateInstance(__uuidof(CTimer), nullptr, CLSCTX_INPROC_SERVER,
                                     __uuidof(_CTimer), reinterpret_cast<void**>(&timer)));
  CountingSink sink;
  IConnectionPoint* point = EventPoint(timer);
  ASSERT_NE(nullptr, point);
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, point->Advise(&sink, &cookie));
  point->Release();
  ASSERT_EQ(S_OK, timer->put_Interval(10));
  timer->Release();  // the table's reference keeps it running

  EXPECT_TRUE(PumpMessages(5000, [&] { return sink.ticks >= 2; }));
  // Still alive (it ticks), so it can be stopped; stopping drops the table's reference.
  ASSERT_EQ(S_OK, timer->put_Interval(0));
  EXPECT_EQ(1u, sink.references) << "the ended timer let go of its sink";
  // The timer has ended, so `timer` must not be used from here on; the remaining checks look at
  // the sink.
  const int stoppedAt = sink.ticks;
  PumpMessages(60);
  EXPECT_EQ(stoppedAt, sink.ticks);
}

TEST_F(TimerTest, ConnectionPointEnumeratesItsPointAndConnections) {
  TimerHolder timer([] {});
  ASSERT_EQ(S_OK, timer.Create());
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(S_OK, timer.timer()->QueryInterface(IID_IConnectionPointContainer,
                                                reinterpret_cast<void**>(&container)));
  IConnectionPoint* none = nullptr;
  EXPECT_EQ(CONNECT_E_NOCONNECTION, container->FindConnectionPoint(IID_IDispatch, &none));

  IEnumConnectionPoints* points = nullptr;
  ASSERT_EQ(S_OK, container->EnumConnectionPoints(&points));
  IConnectionPoint* found[2] = {};
  ULONG fetched = 0;
  // Two are asked for and one exists, so Next returns S_FALSE with a count of 1, which shows there
  // is no second point.
  EXPECT_EQ(S_FALSE, points->Next(2, found, &fetched));
  ASSERT_EQ(1u, fetched);
  IID iid = {};
  found[0]->GetConnectionInterface(&iid);
  EXPECT_EQ(__uuidof(__CTimer), iid);
  points->Release();
  container->Release();

  CountingSink first;
  CountingSink second;
  DWORD cookies[2] = {};
  ASSERT_EQ(S_OK, found[0]->Advise(&first, &cookies[0]));
  ASSERT_EQ(S_OK, found[0]->Advise(&second, &cookies[1]));
  EXPECT_NE(cookies[0], cookies[1]);
  IEnumConnections* connections = nullptr;
  ASSERT_EQ(S_OK, found[0]->EnumConnections(&connections));
  // The holder's own sink comes first.
  CONNECTDATA data[4] = {};
  EXPECT_EQ(S_FALSE, connections->Next(4, data, &fetched));
  ASSERT_EQ(3u, fetched);
  EXPECT_EQ(cookies[0], data[1].dwCookie);
  EXPECT_EQ(cookies[1], data[2].dwCookie);
  IEnumConnections* copy = nullptr;
  connections->Reset();
  // Skipping two leaves the third connection next. The clone must take over that position, and so
  // delivers the cookie of `second`.
  EXPECT_EQ(S_OK, connections->Skip(2));
  ASSERT_EQ(S_OK, connections->Clone(&copy));
  CONNECTDATA cloned = {};
  EXPECT_EQ(S_OK, copy->Next(1, &cloned, nullptr));
  EXPECT_EQ(cookies[1], cloned.dwCookie);
  // Next hands out a reference with each entry, which the caller releases. data[2] and `cloned`
  // name the same sink but hold one reference each; without these releases the counts below would
  // be too high.
  for (CONNECTDATA* d : {&data[0], &data[1], &data[2], &cloned}) d->pUnk->Release();
  copy->Release();
  connections->Release();
  EXPECT_EQ(2u, first.references) << "held once more, by the point";
  EXPECT_EQ(2u, second.references);

  EXPECT_EQ(S_OK, found[0]->Unadvise(cookies[0]));
  // A cookie is good for one Unadvise.
  EXPECT_EQ(CONNECT_E_NOCONNECTION, found[0]->Unadvise(cookies[0]));
  EXPECT_EQ(S_OK, found[0]->Unadvise(cookies[1]));
  EXPECT_EQ(1u, first.references);
  EXPECT_EQ(1u, second.references);
  found[0]->Release();
}

TEST_F(TimerTest, LateBoundClientReachesIntervalAndItemByName) {
  int ticks = 0;
  TimerHolder timer([&ticks] { ++ticks; });
  ASSERT_EQ(S_OK, timer.Create());
  IDispatch* dispatch = timer.timer();
  auto idOf = [dispatch](const wchar_t* member) {
    // Stays DISPID_UNKNOWN if the name is not found, which the last check of this test relies on.
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR name = const_cast<LPOLESTR>(member);
    dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
    return id;
  };
  // Passing the VARIANT by value copies the string pointer, not the string, so the caller still
  // owns it and clears it.
  auto put = [dispatch](DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                            nullptr);
  };
  auto get = [dispatch](DISPID id, VARIANT* value) {
    DISPPARAMS none = {};
    return dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
  };

  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = ::SysAllocString(L"kept");
  ASSERT_EQ(S_OK, put(idOf(L"Item"), value));
  ::VariantClear(&value);
  // The caller's string has been freed by now, so reading "kept" back shows that the timer holds a
  // copy of its own.
  ASSERT_EQ(S_OK, get(idOf(L"Item"), &value));
  ASSERT_EQ(VT_BSTR, value.vt);
  EXPECT_STREQ(L"kept", value.bstrVal);
  ::VariantClear(&value);

  value.vt = VT_I2;  // converted to the property's 32-bit type
  value.iVal = 15;
  ASSERT_EQ(S_OK, put(idOf(L"Interval"), value));
  ASSERT_EQ(S_OK, get(idOf(L"Interval"), &value));
  EXPECT_EQ(VT_I4, value.vt);
  EXPECT_EQ(15, value.lVal);
  // Shows that the late-bound write started the timer and did not merely store the number.
  EXPECT_TRUE(PumpMessages(5000, [&] { return ticks >= 2; }));
  EXPECT_EQ(DISPID_UNKNOWN, idOf(L"NoSuchMember"));
}

}  // namespace
}  // namespace nimbra::test
