// The browser profile's cookies as they come and go, HttpOnly ones
// included, which a page's script cannot see: the member API's bkn is made
// from the session cookie skey. Watches from its construction on, so it is
// made with the profile, before any page signs in.
#pragma once

#include <QHash>
#include <QMetaObject>
#include <QNetworkCookie>
#include <QString>

class QUrl;
class QWebEngineCookieStore;

namespace kestrova::ui {

class SessionCookies {
 public:
  // `store` must outlive this object.
  explicit SessionCookies(QWebEngineCookieStore& store);
  ~SessionCookies();
  SessionCookies(const SessionCookies&) = delete;
  SessionCookies& operator=(const SessionCookies&) = delete;

  // The value of the cookie `name` that a request to `address` carries (the
  // one of the most specific domain, when several do); empty when none.
  QString valueFor(const QUrl& address, const QByteArray& name) const;

 private:
  QWebEngineCookieStore& store_;
  // By name, domain and path, as a browser tells cookies apart.
  QHash<QByteArray, QNetworkCookie> cookies_;
  QMetaObject::Connection added_;
  QMetaObject::Connection removed_;
};

}  // namespace kestrova::ui
