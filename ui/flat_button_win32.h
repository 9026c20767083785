// The flat button: an owner-drawn push button that renders its four looks once into an
// off-screen picture and copies the matching band to the screen on every change of look.
#pragma once

#include <string>
#include <utility>

#include "ui/flat_button.h"
#include "ui/memory_dc_win32.h"
#include "ui/window_base_win32.h"

namespace nimbra::ui {

class QButton : public Window, private ButtonHost {
 public:
  QButton(const std::string& name, const FontInfo& containerFont);
  ~QButton() override;

  // Creates the window with the properties as they are (new or read), then sets it up.
  bool Create(HWND parent, int x, int y, int width, int height);

  // Changes one property through its setter and does what the change asks: for example
  // button.Set(&ButtonModel::SetCaption, std::string("OK")).
  template <typename Setter, typename Value>
  void Set(Setter setter, Value&& value) {
    Apply((model_.*setter)(std::forward<Value>(value)));
  }
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const { model_.Save(bag); }

  // The picture (a bitmap of up to four frames stacked vertically, or an icon); the button owns
  // it from now on. Null removes it.
  void SetPictureBitmap(HBITMAP bitmap);
  void SetPictureIcon(HICON icon);
  // The cursor of MousePointer 99 (the button does not own it).
  void SetMouseIcon(HCURSOR cursor) { mouseIcon_ = cursor; }

  void InputKey(int key) { model_.InputKey(key); }
  bool AccessKey(char key) { return model_.AccessKey(key); }
  void Release() { model_.Release(); }
  void Size(int width, int height);
  // The width, in pixels, that shows the whole caption on one line in the normal look, with the
  // border, padding and picture around it.
  int CaptionWidth() const;

  ButtonEvents& events() { return model_.events; }
  const ButtonModel& model() const { return model_; }
  // The four looks (W × 4H), for inspection; drawn now if they waited for the button to show.
  const clsMemoryDC& frames() const {
    if (stale_) const_cast<QButton*>(this)->Rebuild();
    return frames_;
  }
  // 0, or the error of the last rebuild (an untranslatable colour).
  int lastError() const { return lastError_; }
  // Rebuilds counted since creation.
  int rebuilds() const { return rebuilds_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Apply(ButtonChange change);
  void SetUp();
  void Rebuild();
  bool RenderLook(int k, HDC picture);
  // ButtonHost
  void ShowLook() override;
  bool HasCapture() override;
  void TakeCapture() override;
  void ReleaseCapture() override;
  void Mouse(UINT message, WPARAM wParam, LPARAM lParam);
  void FreePicture();

  ButtonModel model_;
  clsMemoryDC frames_;
  HBITMAP bitmap_ = nullptr;
  HICON icon_ = nullptr;
  HCURSOR mouseIcon_ = nullptr;
  bool ready_ = false;
  bool stale_ = false;  // the looks wait for the button to show
  // Kept by the button itself: asking the system on every mouse move costs more than the copy.
  bool captured_ = false;
  int lastError_ = 0;
  int rebuilds_ = 0;
};

}  // namespace nimbra::ui
