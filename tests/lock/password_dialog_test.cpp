// Tests of the "Change password" dialog's field column.
#include "lock/password_dialog.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

TEST(PasswordFieldPlace, FieldsStartBesideTheWidestLabelAndKeepThirtyPixels) {
  const struct {
    std::vector<int> labelRights;
    int innerWidth;
    int left;
    int width;
  } cases[] = {
      {{120, 90, 101}, 380, 130, 245},  // the widest label decides, wherever it is
      {{300}, 350, 310, 35},
      {{330, 10}, 350, 340, 30},  // a long translation leaves the fields their least width
      {{}, 200, 10, 185},
  };
  for (const auto& c : cases) {
    const PasswordFieldColumn column = PasswordFieldPlace(c.labelRights, c.innerWidth);
    EXPECT_EQ(c.left, column.left);
    EXPECT_EQ(c.width, column.width);
  }
}

}  // namespace
}  // namespace nimbra
