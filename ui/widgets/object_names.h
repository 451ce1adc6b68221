#pragma once
// The objectName of every window, control and command the program builds.
// The program names its widgets with these, and the tests find them by the
// same constants, so a name says what the thing is and changes in one place.

namespace kestrova::ui::names {

// The main window and its parts, top to bottom.
inline constexpr char kMainWindow[] = "mainWindow";
inline constexpr char kClientPanel[] = "clientPanel";
inline constexpr char kToolbar[] = "toolbar";
inline constexpr char kResultGrid[] = "resultGrid";
inline constexpr char kInstructionBar[] = "instructionBar";
inline constexpr char kBrowserPane[] = "browserPane";
inline constexpr char kBrowserView[] = "browserView";  // in the pane from the first sign-in on
// In the browser pane, instead of the page, once the page's renderer has ended.
inline constexpr char kRendererEndedNotice[] = "rendererEndedNotice";
inline constexpr char kBannerBar[] = "bannerBar";
inline constexpr char kBanner[] = "banner";
inline constexpr char kStatusBar[] = "statusBar";

// The toolbar's buttons.
inline constexpr char kSignInButton[] = "signInButton";
inline constexpr char kExtractButton[] = "extractButton";
inline constexpr char kExportButton[] = "exportButton";
inline constexpr char kClearButton[] = "clearButton";
inline constexpr char kAboutButton[] = "aboutButton";

// The notification-area icon and its menu.
inline constexpr char kTrayIcon[] = "trayIcon";
inline constexpr char kTrayMenu[] = "trayMenu";
inline constexpr char kShowMainWindowAction[] = "showMainWindowAction";
inline constexpr char kHideToTrayAction[] = "hideToTrayAction";
inline constexpr char kVendorSiteAction[] = "vendorSiteAction";

// The result grid's context menu and the export's file dialog.
inline constexpr char kResultMenu[] = "resultMenu";
inline constexpr char kExportEmailsAction[] = "exportEmailsAction";
inline constexpr char kExportNicknamesAction[] = "exportNicknamesAction";
inline constexpr char kExportAllAction[] = "exportAllAction";
inline constexpr char kSaveDialog[] = "saveDialog";

// The About box.
inline constexpr char kAboutBox[] = "aboutBox";
inline constexpr char kAboutPanel[] = "aboutPanel";
inline constexpr char kProgramIcon[] = "programIcon";
inline constexpr char kProductName[] = "productName";
inline constexpr char kCloseButton[] = "closeButton";
inline constexpr char kOkButton[] = "okButton";
inline constexpr char kVendorAddressLink[] = "vendorAddressLink";
inline constexpr char kVendorSecondAddressLink[] = "vendorSecondAddressLink";
inline constexpr char kVendorMainAddressLink[] = "vendorMainAddressLink";
inline constexpr char kVendorQqLink[] = "vendorQqLink";
inline constexpr char kVendorSecondQqLink[] = "vendorSecondQqLink";

}  // namespace kestrova::ui::names
