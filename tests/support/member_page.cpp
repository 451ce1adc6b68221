/*
 * Builds the page by appending randomly chosen member lines until the requested size is reached,
 * then adds the closing line, so the result runs slightly over.
 */
#include "tests/support/member_page.h"

#include <array>
#include <random>

namespace kestrova::testing {

std::string generateMemberPage(std::size_t approximateBytes) {
  static constexpr std::array<const char*, 8> kNicknames = {
      "林小雨", "Tom Lee", "阿杰", "星河 摄影", "Alice", "億萬", "小明 2号", "夏天的风"};
  static constexpr std::array<const char*, 4> kTails = {"", " 群主 2009-03-12", " 2012-08-20", " 管理员"};
  // The fixed seed gives the same page for the same size on every run.
  std::mt19937 random(7);
  std::string page = "QQ群 - 群管理\n首页 我的群\n群成员秀 | 通讯录 | 群相册\n";
  page.reserve(approximateBytes + 256);
  while (page.size() < approximateBytes) {
    page += kNicknames[random() % kNicknames.size()];
    page += ' ';
    page += std::to_string(10000 + random() % 2000000000u);
    page += kTails[random() % kTails.size()];
    page += '\n';
  }
  page += "到第 1 页 共 1 页 腾讯公司 版权所有\n";
  return page;
}

}  // namespace kestrova::testing
