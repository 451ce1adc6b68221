/*
 * Confines a saved page in two layers: an interceptor that judges requests by address and resource
 * type, and page settings that switch features off, with permission requests answered by a
 * refusal. Call the lockdown before the page starts loading, since requests made earlier meet no
 * interceptor.
 */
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
  // toLocalFile leaves out query and fragment, so a.html?x#top still matches the path of a.html;
  // the same file inside a frame is refused.
  const bool thePage = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                       url.isLocalFile() && url.toLocalFile() == pagePath_;
  info.block(!thePage);
}

void lockDownSavedPage(QWebEngineProfile& profile, QWebEnginePage& page, OnlyThePageFile& interceptor) {
  // Set on the profile, so it is not limited to this one page.
  profile.setUrlRequestInterceptor(&interceptor);
  profile.setHttpCacheType(QWebEngineProfile::NoCache);
  // JavaScript off for the page's own scripts only (the main world).
  for (const QWebEngineSettings::WebAttribute attribute :
       {QWebEngineSettings::JavascriptEnabled, QWebEngineSettings::JavascriptCanOpenWindows,
        QWebEngineSettings::LocalContentCanAccessFileUrls, QWebEngineSettings::LocalContentCanAccessRemoteUrls,
        QWebEngineSettings::AutoLoadImages, QWebEngineSettings::AutoLoadIconsForPage,
        QWebEngineSettings::PluginsEnabled, QWebEngineSettings::PdfViewerEnabled,
        QWebEngineSettings::LocalStorageEnabled, QWebEngineSettings::WebGLEnabled,
        QWebEngineSettings::DnsPrefetchEnabled, QWebEngineSettings::HyperlinkAuditingEnabled,
        QWebEngineSettings::ErrorPageEnabled}) {
    page.settings()->setAttribute(attribute, false);
  }
  // With the page as context, the connection ends with it, so the captured reference cannot
  // outlive it.
  QObject::connect(&page, &QWebEnginePage::featurePermissionRequested, &page,
                   [&page](const QUrl& origin, QWebEnginePage::Feature feature) {
                     page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                   });
}

}  // namespace kestrova::cli
