// The console companion's "cookies" verb over two browsers' cookie stores.
#include "browsers/cookies_cli.h"

#include <gtest/gtest.h>

#include "app/cli.h"
#include "browsers/site_keep_list.h"
#include "tests/browsers/cookie_stores_fixture.h"

namespace nimbra {
namespace {

// Passes argument lists to RunCli and checks the exit code, the printed lines and the keep list
// saved on the memory system. Run empties the console first, so output belongs to the latest call
// alone, while the keep list carries over from call to call.
class CookiesCliTest : public test::CookieStoresTest {
 protected:
  int Run(const std::vector<std::string>& args) {
    console_.out.clear();
    console_.err.clear();
    return RunCli(program_, args, console_);
  }

  MemoryConsole console_;
};

TEST_F(CookiesCliTest, ListsEverySiteWithItsBrowsersAndKeepsAndUnkeepsSites) {
  ASSERT_EQ(kExitOk, Run({"cookies", "keep", "Example.COM", "kept-without-cookies.example"}));
  ASSERT_EQ(kExitOk, Run({"cookies", "list"}));
  const std::vector<std::string> listed = {
      "example.com: Google Chrome, Firefox (kept)",
      "example.com.evil.net: Google Chrome",
      "notexample.com: Google Chrome",
      "shop.test: Firefox",
      "tracker.test: Google Chrome",
      "www.example.com: Google Chrome (kept)",
      "kept-without-cookies.example: (kept)",
  };
  EXPECT_EQ(listed, console_.out);
  ASSERT_EQ(kExitOk, Run({"cookies", "unkeep", "example.com"}));
  SiteKeepList keep;
  ASSERT_EQ(kOk, LoadSiteKeepList(program_, &keep));
  EXPECT_EQ(std::vector<std::string>{"kept-without-cookies.example"}, keep.sites);
  // A missing verb, missing or surplus arguments, a name that is no site, and an unknown verb.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"cookies"},
                                                {"cookies", "keep"},
                                                {"cookies", "list", "x"},
                                                {"cookies", "keep", ".."},
                                                {"cookies", "forget", "a"}}) {
    EXPECT_EQ(kExitUsage, Run(wrong)) << wrong.size();
  }
}

}  // namespace
}  // namespace nimbra
