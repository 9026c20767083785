// Message subclassing through ravlin with real windows and messages: dispatch order and results,
// the window properties, errors, detaching during a dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ravlin/ravlin_test_support_win32.h"
#include "ui/com_client_win32.h"

namespace nimbra::test {
namespace {

// Attaches recording clients to a real window, sends it messages, and compares the order of calls
// and the returned result. The window procedure and the clients add their names to one shared
// list, which Send() clears first, so a check of the list covers the latest Send(). SetUp() makes
// a fresh window for each test. What ravlin stores for a window is read back from the window's
// properties, whose names are built from the handle. Errors are provoked with a repeated attach, a
// destroyed window, a window of another process and a patched system call.
constexpr UINT kTestMessage = WM_USER + 5;
constexpr UINT kOtherMessage = WM_USER + 6;
constexpr LRESULT kWindowResult = 100;

// OwnWindowProc is a plain callback with no link to the fixture, so the list is a static behind a
// function. It outlives a single test, which is why SetUp() and Send() empty it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// The window's own procedure: records its calls of the test messages.
LRESULT CALLBACK OwnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTestMessage || message == kOtherMessage) {
    Calls().push_back("window");
    // 100 differs from the results given to the clients here, so the returned value tells who
    // answered.
    return kWindowResult;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Writes its name into Calls(), then runs the optional hook `during`, then returns its fixed
// result. Whatever the hook causes to be recorded therefore stands after the client's own name.
class RecordingClient : public SubclassClient {
 public:
  RecordingClient(std::string name, EMsgResponse response, LRESULT result)
      : SubclassClient(response), name_(std::move(name)), result_(result) {}
  std::function<void(RecordingClient&, HWND)> during;
  using SubclassClient::CallOldWindowProc;
  using SubclassClient::CurrentMessage;

 protected:
  LRESULT OnMessage(HWND window, UINT, WPARAM, LPARAM) override {
    Calls().push_back(name_);
    // Calling an empty std::function throws, so the hook is tested first.
    if (during) during(*this, window);
    return result_;
  }

 private:
  std::string name_;
  LRESULT result_;
};

std::string PropName(HWND window, const std::string& rest) {
  // The handle is written as a signed 32-bit decimal number; Windows handles have no more than 32
  // significant bits, so a 64-bit build loses nothing. Handle 0x000A0B2C with the rest "#1029C"
  // gives "658220#1029C".
  return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))) + rest;
}
intptr_t Prop(HWND window, const std::string& name) {
  return reinterpret_cast<intptr_t>(::GetPropA(window, name.c_str()));
}
intptr_t Identity(RecordingClient& client) {
  // The property holds the address of the _ISubclass part, which can differ from that of the whole
  // object, so the cast to the base has to come before the cast to a number.
  return reinterpret_cast<intptr_t>(static_cast<_ISubclass*>(&client));
}

class SubclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseRavlin();
    // The class stays registered after a test. In a later test of the same process RegisterClassW
    // fails because the name exists, and the first registration serves; its result is therefore
    // not checked.
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &OwnWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RavlinTestWindow";
    ::RegisterClassW(&windowClass);
    window_ = ::CreateWindowExW(0, L"RavlinTestWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
    // A fatal failure here skips the test body, but TearDown() still runs, hence its null check.
    ASSERT_NE(nullptr, window_);
    Calls().clear();
  }
  void TearDown() override {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  LRESULT Send(UINT message = kTestMessage) {
    Calls().clear();
    // For a window of the calling thread SendMessageW calls the procedure directly, so Calls() is
    // complete on return.
    return ::SendMessageW(window_, message, 0, 0);
  }

  HWND window_ = nullptr;
};

struct DispatchCase {
  const char* what;
  std::vector<EMsgResponse> responses;  // clients A, B, C answer 1, 2, 3
  std::vector<std::string> calls;
  // In the cases below this is the result of whoever stands last in `calls`: 100 if that is
  // "window", otherwise the last client's number.
  LRESULT result;
};

TEST_F(SubclassTest, ResponsesOfFirstAndLastClientPlaceTheWindowsOwnProcedure) {
  const DispatchCase cases[] = {
      {"one preprocessing client", {emrPreprocess}, {"window", "A"}, 1},
      {"one postprocessing client", {emrPostProcess}, {"A", "window"}, kWindowResult},
      {"one consuming client", {emrConsume}, {"A"}, 1},
      {"preprocess first: not again after the last",
       {emrPreprocess, emrPostProcess},
       {"window", "A", "B"},
       2},
      {"the middle client's response is not read",
       {emrConsume, emrPreprocess, emrPostProcess},
       {"A", "B", "C", "window"},
       kWindowResult},
      {"two consuming clients", {emrConsume, emrConsume}, {"A", "B"}, 2},
      {"preprocess then consume", {emrPreprocess, emrConsume}, {"window", "A", "B"}, 2},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Held by pointer so that a client keeps its address while the vector grows; the window refers
    // to clients by address. The vector is local to one case because the next case expects none of
    // these clients to be attached.
    std::vector<std::unique_ptr<RecordingClient>> clients;
    for (size_t i = 0; i < c.responses.size(); ++i) {
      clients.push_back(std::make_unique<RecordingClient>(std::string(1, char('A' + i)),
                                                          c.responses[i], LRESULT(i + 1)));
      ASSERT_EQ(S_OK, clients.back()->AttachMessage(window_, kTestMessage));
    }
    EXPECT_EQ(c.result, Send());
    EXPECT_EQ(c.calls, Calls());
  }
}

TEST_F(SubclassTest, MessagesWithoutClientsPassStraightThrough) {
  RecordingClient a("A", emrConsume, 1);
  // This subclasses the window, but for the other message: kTestMessage has no client and must
  // reach the window's procedure with its result unchanged.
  ASSERT_EQ(S_OK, a.AttachMessage(window_, kOtherMessage));
  EXPECT_EQ(kWindowResult, Send(kTestMessage));
  EXPECT_EQ(std::vector<std::string>{"window"}, Calls());
}

TEST_F(SubclassTest, WindowPropertiesFollowAttachAndDetach) {
  // Read before the first attach, because afterwards the window reports a different procedure.
  const auto ownProcedure = ::GetWindowLongPtrW(window_, GWLP_WNDPROC);
  RecordingClient a("A", emrPostProcess, 1);
  RecordingClient b("B", emrPostProcess, 2);
  ASSERT_EQ(S_OK, a.AttachMessage(window_, kTestMessage));
  ASSERT_EQ(S_OK, b.AttachMessage(window_, kTestMessage));
  ASSERT_EQ(S_OK, a.AttachMessage(window_, kOtherMessage));
  const std::string message = "#" + std::to_string(kTestMessage);

  // The bare handle names the replaced procedure, and "C" before it the attachments on the window
  // (A twice, B once: 3). With kTestMessage = 1024 + 5, "#1029C" after it names that message's
  // client count, "#1029#1" and "#1029#2" the clients by place.
  EXPECT_EQ(ownProcedure, Prop(window_, PropName(window_, "")));
  EXPECT_EQ(3, Prop(window_, "C" + PropName(window_, "")));
  EXPECT_EQ(2, Prop(window_, PropName(window_, message + "C")));
  EXPECT_EQ(Identity(a), Prop(window_, PropName(window_, message + "#1")));
  EXPECT_EQ(Identity(b), Prop(window_, PropName(window_, message + "#2")));
  EXPECT_NE(ownProcedure, ::GetWindowLongPtrW(window_, GWLP_WNDPROC));

  // Places keep no gaps: B moves from 2 to 1 and the old last place is removed. The message's
  // count falls from 2 to 1, the window's from 3 to 2.
  a.DetachMessage(window_, kTestMessage);
  EXPECT_EQ(Identity(b), Prop(window_, PropName(window_, message + "#1")));
  EXPECT_EQ(nullptr, ::GetPropA(window_, PropName(window_, message + "#2").c_str()));
  EXPECT_EQ(1, Prop(window_, PropName(window_, message + "C")));
  EXPECT_EQ(2, Prop(window_, "C" + PropName(window_, "")));

  // These are the last two attachments; with none left the window gets its own procedure back and
  // the properties are gone.
  b.DetachMessage(window_, kTestMessage);
  a.DetachMessage(window_, kOtherMessage);
  EXPECT_EQ(ownProcedure, ::GetWindowLongPtrW(window_, GWLP_WNDPROC));
  EXPECT_EQ(nullptr, ::GetPropA(window_, PropName(window_, "").c_str()));
  EXPECT_EQ(nullptr, ::GetPropA(window_, ("C" + PropName(window_, "")).c_str()));
  EXPECT_EQ(kWindowResult, Send());

  // A later attach subclasses the window afresh.
  ASSERT_EQ(S_OK, b.AttachMessage(window_, kTestMessage));
  EXPECT_EQ(ownProcedure, Prop(window_, PropName(window_, "")));
  EXPECT_EQ(kWindowResult, Send());
  EXPECT_EQ((std::vector<std::string>{"B", "window"}), Calls());
}

TEST_F(SubclassTest, DetachingWhatWasNeverAttachedChangesNothing) {
  RecordingClient a("A", emrConsume, 1);
  RecordingClient stranger("S", emrConsume, 9);
  const auto ownProcedure = ::GetWindowLongPtrW(window_, GWLP_WNDPROC);
  // Tried here on a window that is not subclassed, and below on a message that has another client
  // and on one that has none.
  stranger.DetachMessage(window_, kTestMessage);
  EXPECT_EQ(ownProcedure, ::GetWindowLongPtrW(window_, GWLP_WNDPROC));

  ASSERT_EQ(S_OK, a.AttachMessage(window_, kTestMessage));
  stranger.DetachMessage(window_, kTestMessage);
  stranger.DetachMessage(window_, kOtherMessage);
  EXPECT_EQ(1, Prop(window_, "C" + PropName(window_, "")));
  EXPECT_EQ(1, Send());
  EXPECT_EQ(std::vector<std::string>{"A"}, Calls());
}

TEST_F(SubclassTest, ClientDetachingDuringDispatchLeavesAnEmptyLastPlace) {
  RecordingClient a("A", emrConsume, 1);
  RecordingClient b("B", emrConsume, 2);
  RecordingClient c("C", emrConsume, 3);
  for (RecordingClient* client : {&a, &b, &c}) {
    ASSERT_EQ(S_OK, client->AttachMessage(window_, kTestMessage));
  }
  a.during = [](RecordingClient& self, HWND window) { self.DetachMessage(window, kTestMessage); };
  // B moved to place 1 after A had been called there; place 3 is empty and calls the window.
  EXPECT_EQ(kWindowResult, Send());
  // A detaches from place 1, so B moves to 1 and C to 2. Place 2 then calls C, and the window
  // called for place 3 supplies the result 100. B misses this message and is called for the next
  // one.
  EXPECT_EQ((std::vector<std::string>{"A", "C", "window"}), Calls());
  EXPECT_EQ(3, Send());
  EXPECT_EQ((std::vector<std::string>{"B", "C"}), Calls());
}

TEST_F(SubclassTest, DispatchStateDescribesTheLatestClientCall) {
  RecordingClient outer("outer", emrConsume, 1);
  RecordingClient inner("inner", emrConsume, 2);
  ASSERT_EQ(S_OK, outer.AttachMessage(window_, kTestMessage));
  ASSERT_EQ(S_OK, inner.AttachMessage(window_, kOtherMessage));
  UINT seenBefore = 0;
  UINT seenAfter = 0;
  LRESULT oldResult = 0;
  outer.during = [&](RecordingClient& self, HWND window) {
    seenBefore = self.CurrentMessage();
    oldResult = self.CallOldWindowProc(window, kTestMessage, 0, 0);
    ::SendMessageW(window, kOtherMessage, 0, 0);  // a nested dispatch
    // The nested dispatch has replaced the current message and its end does not bring the old one
    // back, so a client that needs its own message must read it before sending others.
    seenAfter = self.CurrentMessage();
  };
  // The nested send leaves the outer result alone. The single "window" entry comes from
  // CallOldWindowProc, since inner consumes its message.
  EXPECT_EQ(1, Send());
  EXPECT_EQ(kTestMessage, seenBefore);
  EXPECT_EQ(kWindowResult, oldResult);
  EXPECT_EQ(kOtherMessage, seenAfter);
  EXPECT_EQ((std::vector<std::string>{"outer", "window", "inner"}), Calls());
}

TEST_F(SubclassTest, UnicodeWindowKeepsItsTextWhileSubclassed) {
  RecordingClient a("A", emrPostProcess, 1);
  ASSERT_EQ(S_OK, a.AttachMessage(window_, WM_SETTEXT));
  // A Greek, a Cyrillic and a Chinese character: no single-byte code page holds all three, so a
  // detour through one would damage the text.
  const std::wstring text = L"\x03A9 \x0436 \x4E2D";
  ::SetWindowTextW(window_, text.c_str());
  wchar_t read[32] = {};
  ::GetWindowTextW(window_, read, 32);
  EXPECT_EQ(text, read);
  // Windows answers this by how the current procedure was set; installing one through the ANSI
  // call would turn the window into an ANSI window.
  EXPECT_TRUE(::IsWindowUnicode(window_));
}

// Window of a second process, owned by the helper program until it is told to close.
class ForeignWindow {
 public:
  ForeignWindow() {
    // The process id keeps test programs running side by side from finding each other's windows.
    const std::wstring title = L"ravlin foreign " + std::to_wstring(::GetCurrentProcessId());
    // Found beside this program by CreateProcess's search.
    std::wstring command = L"ravlin_window_owner.exe \"" + title + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
      return;
    }
    process_ = process.hProcess;
    ::CloseHandle(process.hThread);
    PumpMessages(10000, [&] {
      window_ = ::FindWindowW(L"RavlinForeignWindow", title.c_str());
      return window_ != nullptr;
    });
  }
  ~ForeignWindow() {
    // Posting does not wait for the other process. There DefWindowProcW answers WM_CLOSE by
    // destroying the window, WM_DESTROY posts the quit message and the helper ends, which the wait
    // below observes.
    if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    if (process_ != nullptr) {
      ::WaitForSingleObject(process_, 10000);
      ::CloseHandle(process_);
    }
  }
  HWND window() const { return window_; }

 private:
  HANDLE process_ = nullptr;
  HWND window_ = nullptr;
};

LONG_PTR WINAPI RefuseWindowProc(HWND, int, LONG_PTR) {
  ::SetLastError(ERROR_ACCESS_DENIED);
  // SetWindowLongPtrW returns the previous value, so 0 alone is ambiguous; the error code set
  // above marks it as a failure.
  return 0;
}

TEST_F(SubclassTest, RefusedAttachmentsRaiseTheirErrorsAndChangeNothing) {
  RecordingClient a("A", emrConsume, 1);
  ASSERT_EQ(S_OK, a.AttachMessage(window_, kTestMessage));
  {
    SCOPED_TRACE("the same client twice");
    ExpectRavlinError(a.AttachMessage(window_, kTestMessage), 13082,
                      "Message already handled by another class");
    // The refused second attach must leave the count at 1 and the first attachment working.
    EXPECT_EQ(1, Prop(window_, "C" + PropName(window_, "")));
    EXPECT_EQ(1, Send());
    EXPECT_EQ(std::vector<std::string>{"A"}, Calls());
  }
  {
    SCOPED_TRACE("a destroyed window");
    HWND gone = ::CreateWindowExW(0, L"RavlinTestWindow", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ::DestroyWindow(gone);
    ExpectRavlinError(a.AttachMessage(gone, kTestMessage), 13083, "Invalid window");
  }
  {
    SCOPED_TRACE("a window of another process");
    ForeignWindow foreign;
    ASSERT_NE(nullptr, foreign.window()) << "the helper's window did not appear";
    ExpectRavlinError(a.AttachMessage(foreign.window(), kTestMessage), 13084,
                      "Can't modify external window");
  }
  {
    SCOPED_TRACE("the system refuses the new window procedure");
    HWND fresh = ::CreateWindowExW(0, L"RavlinTestWindow", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    // Replaces the function in ravlin's own import table, so this test's direct calls are not
    // affected.
    ImportPatch refuse(RavlinModule(), "user32.dll", "SetWindowLongPtrW",
                       reinterpret_cast<const void*>(&RefuseWindowProc));
    ASSERT_TRUE(refuse.applied());
    ExpectRavlinError(a.AttachMessage(fresh, kTestMessage), 13081, "Can't subclass window");
    // A refused attach must not leave the saved procedure or the count behind, or the window would
    // look subclassed.
    EXPECT_EQ(nullptr, ::GetPropA(fresh, PropName(fresh, "").c_str()));
    EXPECT_EQ(nullptr, ::GetPropA(fresh, ("C" + PropName(fresh, "")).c_str()));
    ::DestroyWindow(fresh);
  }
}

}  // namespace
}  // namespace nimbra::test
