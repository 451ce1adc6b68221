#include "cli/rendered_page.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova::cli {
namespace {

using namespace std::string_literals;

RenderedPage memberTablePage() {
  PortalMemberPage memberPage;
  memberPage.shape = PortalMemberPage::Shape::MemberTable;
  memberPage.group = u"123456";
  memberPage.announcedCount = 1427;
  memberPage.members = {{u"张三", u"20481632"}, {u"", u"10001"}, {std::u16string(70000, u'x'), u"1234"}};
  return {u"成员\r\n\0text"s, memberPage};
}

// What kestrova-render-page writes comes back whole: the text, and the member
// page with every field, a long one and an empty one among them.
TEST(RenderedPage, ComesBackAsItWasWritten) {
  for (const RenderedPage& page : {RenderedPage{u"", std::nullopt}, RenderedPage{u"a\nb", std::nullopt},
                                   memberTablePage()}) {
    const std::optional<RenderedPage> back = decodeRenderedPage(encodeRenderedPage(page));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, page.text);
    ASSERT_EQ(back->memberPage.has_value(), page.memberPage.has_value());
    if (!page.memberPage) continue;
    EXPECT_EQ(back->memberPage->shape, page.memberPage->shape);
    EXPECT_EQ(back->memberPage->group, page.memberPage->group);
    EXPECT_EQ(back->memberPage->announcedCount, page.memberPage->announcedCount);
    ASSERT_EQ(back->memberPage->members.size(), page.memberPage->members.size());
    for (std::size_t i = 0; i < page.memberPage->members.size(); ++i) {
      EXPECT_EQ(back->memberPage->members[i].nickname, page.memberPage->members[i].nickname);
      EXPECT_EQ(back->memberPage->members[i].number, page.memberPage->members[i].number);
    }
  }
}

// A helper's output cut short or with bytes after its end is no page.
TEST(RenderedPage, OutputCutShortOrLongerIsNone) {
  const std::u16string whole = encodeRenderedPage(memberTablePage());
  for (std::size_t size = 0; size < whole.size(); size += 997) {
    EXPECT_FALSE(decodeRenderedPage(whole.substr(0, size))) << size;
  }
  EXPECT_FALSE(decodeRenderedPage(whole.substr(0, whole.size() - 1)));
  EXPECT_FALSE(decodeRenderedPage(whole + u'x'));
}

}  // namespace
}  // namespace kestrova::cli
