# Texts fixed at build time. Each is a cache variable with a placeholder
# default that a vendor replaces with its own value (-DNAME=VALUE), and that
# a test build can point elsewhere (a local portal page, say). The vendor's
# defaults use the reserved domain kestrova.example and QQ numbers that begin
# with 0, which no QQ account has, so that nothing points at a stranger.
set(KESTROVA_GROUP_PORTAL_ADDRESS "https://qun.qq.com/"
    CACHE STRING "Address of the QQ group web portal opened by the sign-in button")
set(KESTROVA_MAIL_DOMAIN "qq.com"
    CACHE STRING "Mail domain that every QQ account number has")
set(KESTROVA_VENDOR_SITE_ADDRESS "https://www.kestrova.example/"
    CACHE STRING "Vendor web site opened by the tray menu and the About box links")
set(KESTROVA_VENDOR_SITE_ENTRY "登陆Tovalin网"
    CACHE STRING "Tray menu entry that opens the vendor web site")
set(KESTROVA_VENDOR_CAPTION_ADDRESS "www.kestrova.example"
    CACHE STRING "Vendor address shown at the end of the main window caption")
set(KESTROVA_VENDOR_CONTACT_LINE "Kestrova 工作室  客服QQ:01234567  www.kestrova.example"
    CACHE STRING "Vendor contact line in the status bar")
set(KESTROVA_VENDOR_NAME_LINE "Kestrova 工作室"
    CACHE STRING "Vendor name line in the About box")
set(KESTROVA_VENDOR_LINK_ADDRESS_1 "www.kestrova.example"
    CACHE STRING "About box link caption: a vendor web address")
set(KESTROVA_VENDOR_LINK_ADDRESS_2 "bbs.kestrova.example"
    CACHE STRING "About box link caption: another vendor web address")
set(KESTROVA_VENDOR_QQ_1 "01234567" CACHE STRING "About box: the vendor's first QQ contact number")
set(KESTROVA_VENDOR_QQ_2 "07654321" CACHE STRING "About box: the vendor's second QQ contact number")
set(KESTROVA_VENDOR_MAIN_ADDRESS "https://www.kestrova.example/"
    CACHE STRING "About box link caption: the vendor's main web address")

# The packages' texts: the vendor holds the copyright and maintains the
# packages; the software centres' screenshots are published on its site.
set(KESTROVA_VENDOR_NAME "Kestrova Studio"
    CACHE STRING "Vendor name in the packages: copyright holder and maintainer")
set(KESTROVA_VENDOR_MAIL "packages@kestrova.example"
    CACHE STRING "Vendor mail address in the packages (maintainer contact)")
set(KESTROVA_APPSTREAM_ID "example.kestrova.Kestrova"
    CACHE STRING "AppStream component id: the vendor's domain reversed, then the program")
set(KESTROVA_SCREENSHOTS_ADDRESS "${KESTROVA_VENDOR_SITE_ADDRESS}screenshots/"
    CACHE STRING "Web folder holding docs/screenshots/*.png, for software centres")

set(KESTROVA_VERSION_TEXT "V${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

# kestrova_build_texts: the texts as "kestrova/build_texts.h", for whatever
# target links it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_texts.h.in
               ${PROJECT_BINARY_DIR}/generated/kestrova/build_texts.h @ONLY)
add_library(kestrova_build_texts INTERFACE)
target_include_directories(kestrova_build_texts INTERFACE ${PROJECT_BINARY_DIR}/generated)
