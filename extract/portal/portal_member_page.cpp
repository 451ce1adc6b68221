/*
 * Names a page's shape with string literals, so the views returned never dangle.
 */
#include "extract/portal/portal_member_page.h"

namespace kestrova {

std::string_view describeShape(PortalMemberPage::Shape shape) {
  switch (shape) {
    case PortalMemberPage::Shape::MemberTable: return "member table page";
    case PortalMemberPage::Shape::PagedMemberTable: return "paged member page";
  }
  // Reached only by a value outside the enumerators.
  return "member page";
}

}  // namespace kestrova
