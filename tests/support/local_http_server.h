// A tiny HTTP/1.1 responder on 127.0.0.1 for the end-to-end tests: pages
// that need an http origin (cookies want one), and answers that never come,
// never end or come slowly, as a stalled or slow server gives them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>

class QTcpSocket;

namespace kestrova::testing {

class LocalHttpServer : public QObject {
  Q_OBJECT

 public:
  struct Response {
    enum class Delivery {
      Complete,    // the whole response, then the connection is closed
      Never,       // the request is taken and never answered
      Unfinished,  // head and body are sent, more body is announced and never comes
      Streamed,    // head and body, then the later pieces one by one (routeStreamed)
    };
    QByteArray body;
    QByteArray contentType = "text/html; charset=utf-8";
    QList<QByteArray> extraHeaders;  // each "Name: value"
    Delivery delivery = Delivery::Complete;
  };

  struct Request {
    QByteArray path;
    QByteArray cookie;  // the Cookie header as sent, empty when none
  };

  explicit LocalHttpServer(QObject* parent = nullptr);

  // Starts listening on a free port of 127.0.0.1.
  bool listen();
  // What a GET of `path` gets; any other path gets 404.
  void route(const QByteArray& path, Response response);
  // `response` first, then each of `laterPieces` `interval` after the one
  // before, then the end, as a slow server sends a long page.
  void routeStreamed(const QByteArray& path, Response response, QList<QByteArray> laterPieces,
                     std::chrono::milliseconds interval);
  QUrl url(const QByteArray& path) const;
  // Every request received so far, in order.
  const QList<Request>& requests() const { return requests_; }

 signals:
  void requested(const QByteArray& path);

 private:
  struct LaterPieces {
    QList<QByteArray> pieces;
    std::chrono::milliseconds interval{0};
  };

  void takeConnection();
  void answer(QTcpSocket* socket, const Request& request);
  void sendLater(QTcpSocket* socket, const LaterPieces& later);

  QTcpServer server_;
  QHash<QByteArray, Response> routes_;
  QHash<QByteArray, LaterPieces> laterPieces_;
  QList<Request> requests_;
};

}  // namespace kestrova::testing
