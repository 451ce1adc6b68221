/*
 * Keeps a copy of the cookies a store reports and answers lookups from that copy alone. The
 * store's added and removed signals fill and empty one hash under the same key, so a cookie added
 * again replaces its older value; valueFor() then filters by name, domain, path and scheme.
 */
#include "capture/member_api/session_cookies.h"

#include <QUrl>
#include <QWebEngineCookieStore>

namespace kestrova::ui {
namespace {

QByteArray keyOf(const QNetworkCookie& cookie) {
  return cookie.name() + '\n' + cookie.domain().toUtf8() + '\n' + cookie.path().toUtf8();
}

// Whether a cookie of `domain` (".qq.com" or a host of its own) goes to `host`.
bool domainMatches(QString domain, const QString& host) {
  if (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
  // The dot put before the domain keeps the match to whole labels: a.b takes c.a.b but not ca.b.
  return host.compare(domain, Qt::CaseInsensitive) == 0 ||
         host.endsWith(QLatin1Char('.') + domain, Qt::CaseInsensitive);
}

}  // namespace

SessionCookies::SessionCookies(QWebEngineCookieStore& store) : store_(store) {
  added_ = QObject::connect(&store_, &QWebEngineCookieStore::cookieAdded, &store_,
                            [this](const QNetworkCookie& cookie) { cookies_.insert(keyOf(cookie), cookie); });
  removed_ = QObject::connect(&store_, &QWebEngineCookieStore::cookieRemoved, &store_,
                              [this](const QNetworkCookie& cookie) { cookies_.remove(keyOf(cookie)); });
}

// The connections have the store as their context, so they would outlive this object and call into
// it if not cut here.
SessionCookies::~SessionCookies() {
  QObject::disconnect(added_);
  QObject::disconnect(removed_);
}

QString SessionCookies::valueFor(const QUrl& address, const QByteArray& name) const {
  const QString host = address.host();
  const QString path = address.path().isEmpty() ? QStringLiteral("/") : address.path();
  const QNetworkCookie* best = nullptr;
  for (const QNetworkCookie& cookie : cookies_) {
    if (cookie.name() != name || !domainMatches(cookie.domain(), host)) continue;
    if (!path.startsWith(cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path())) continue;
    if (cookie.isSecure() && address.scheme() != QLatin1String("https")) continue;
    // The longest domain wins, a leading dot counted.
    if (best == nullptr || cookie.domain().size() > best->domain().size()) best = &cookie;
  }
  return best != nullptr ? QString::fromUtf8(best->value()) : QString();
}

}  // namespace kestrova::ui
