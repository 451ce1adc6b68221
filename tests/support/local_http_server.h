// A tiny HTTP/1.1 responder on 127.0.0.1 for the end-to-end tests: pages
// that need an http origin (cookies want one), answers made for each request
// (a POST's form included), and answers that never come, never end or come
// slowly, as a stalled or slow server gives them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>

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
      Dropped,     // the connection is closed without an answer
    };
    QByteArray body;
    QByteArray contentType = "text/html; charset=utf-8";
    QList<QByteArray> extraHeaders;  // each "Name: value"
    Delivery delivery = Delivery::Complete;
    QByteArray status = "200 OK";
    std::chrono::milliseconds delay{0};  // before anything is sent
  };

  struct Request {
    QByteArray path;    // with its query, if any
    QByteArray cookie;  // the Cookie header as sent, empty when none
    QByteArray method;
    QByteArray body;
  };

  using Handler = std::function<Response(const Request&)>;

  explicit LocalHttpServer(QObject* parent = nullptr);

  // Starts listening on a free port of 127.0.0.1.
  bool listen();
  // What a GET of `path` gets; any other path gets 404.
  void route(const QByteArray& path, Response response);
  // `response` first, then each of `laterPieces` `interval` after the one
  // before, then the end, as a slow server sends a long page.
  // What a request of `path` (any method; a query does not count) gets,
  // made by `handler` for each request.
  void handle(const QByteArray& path, Handler handler);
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
  void send(QTcpSocket* socket, const QByteArray& path, const Response& response);
  void sendLater(QTcpSocket* socket, const LaterPieces& later);

  QTcpServer server_;
  QHash<QByteArray, Response> routes_;
  QHash<QByteArray, Handler> handlers_;
  QHash<QByteArray, LaterPieces> laterPieces_;
  QList<Request> requests_;
};

}  // namespace kestrova::testing
