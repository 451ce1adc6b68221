#include "cli/saved_page_lockdown.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace kestrova::cli {

void OnlyThePageFile::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // The page may ask for itself again (a fragment, a query, a refresh);
  // anything else, whatever its scheme, is refused.
  const QUrl url = info.requestUrl();
  const bool thePage = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                       url.isLocalFile() && url.toLocalFile() == pagePath_;
  info.block(!thePage);
}

void lockDownSavedPage(QWebEngineProfile& profile, QWebEnginePage& page, OnlyThePageFile& interceptor) {
  profile.setUrlRequestInterceptor(&interceptor);
  profile.setHttpCacheType(QWebEngineProfile::NoCache);
  QWebEngineSettings& settings = *page.settings();
  // Off for the page's own scripts only (the main world).
  settings.setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings.setAttribute(QWebEngineSettings::AutoLoadImages, false);
  settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  settings.setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
  settings.setAttribute(QWebEngineSettings::WebGLEnabled, false);
  settings.setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  settings.setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
  settings.setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  QObject::connect(&page, &QWebEnginePage::featurePermissionRequested, &page,
                   [&page](const QUrl& origin, QWebEnginePage::Feature feature) {
                     page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                   });
}

}  // namespace kestrova::cli
