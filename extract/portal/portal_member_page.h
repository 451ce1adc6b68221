// What one of today's portal member pages shows, as its reader found it:
// which page it is, the group and member count it announces, and the member
// rows loaded so far, in page order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/portal/portal_member.h"

namespace kestrova {

struct PortalMemberPage {
  enum class Shape {
    MemberTable,       // member.html: table#groupMember, loaded as it is scrolled
    PagedMemberTable,  // the newer page's TDesign table, a page of rows at a time
  };

  Shape shape = Shape::MemberTable;
  std::u16string group;                       // the group number, empty when the page shows none
  std::optional<std::size_t> announcedCount;  // the group's member count, as the page says it
  std::vector<PortalMember> members;          // the rows loaded, as the page shows them
};

// How messages name the kind of page, e.g. "member table page".
std::string_view describeShape(PortalMemberPage::Shape shape);

}  // namespace kestrova
