// The scrolling page container: gives its children a vertical scroll bar when they do not fit,
// moving each child to its recorded top less the scroll offset. It hears its own scroll and
// wheel messages through the subclassing library.
#pragma once

#include <memory>

#include "ui/com_client_win32.h"
#include "ui/container.h"
#include "ui/window_base_win32.h"

namespace nimbra::ui {

class QContainer : public Window, private ContainerView {
 public:
  QContainer();
  ~QContainer() override;

  bool Create(HWND parent, int x, int y, int width, int height);
  // Set-up; also takes the children's tops again after the caller moved them. The first call
  // subscribes to the scroll and wheel messages; when the library is not available the
  // container's own procedure handles them instead.
  void InitContainer();
  void Reset() { model_.Reset(); }
  void SetEnableScroll(bool on) { model_.SetEnableScroll(on); }
  bool EnableScroll() const { return model_.EnableScroll(); }
  void SetPaddingBottom(int padding) { model_.PaddingBottom = padding; }
  void SetBackColor(uint32_t colour);
  bool bScroll() const { return model_.bScroll(); }
  const ContainerModel& model() const { return model_; }
  // True once the library delivers the messages.
  bool subscribed() const { return subscribed_; }

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const { model_.Save(bag); }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class Listener;
  void Handle(UINT message, WPARAM wParam);
  int TwipsPerPixel() const { return twips_; }
  DrawnPart* PartOf(ContainerChild child) const;
  RECT ChildExtent(ContainerChild child) const;
  // ContainerView
  int OwnHeight() override;
  std::vector<ContainerChild> Children() override;
  int ChildTop(ContainerChild child) override;
  int ChildHeight(ContainerChild child) override;
  void SetChildTop(ContainerChild child, int top) override;
  void SetScrollInfo(int max, int page, int position) override;
  void SetScrollPosition(int position) override;
  int ScrollPosition() override;
  void ShowScrollBar(bool show) override;
  void UpdateNow() override;

  ContainerModel model_;
  std::unique_ptr<Listener> listener_;
  bool subscribed_ = false;
  bool tried_ = false;
  int twips_ = 15;
  HBRUSH brush_ = nullptr;  // the children's background
  COLORREF brushColour_ = 0;
};

}  // namespace nimbra::ui
