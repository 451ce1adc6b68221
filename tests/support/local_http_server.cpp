#include "tests/support/local_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace kestrova::testing {

namespace {

constexpr qsizetype kLongestHead = 64 * 1024;

// The request line's path and the Cookie header of one request head.
LocalHttpServer::Request parseHead(const QByteArray& head) {
  LocalHttpServer::Request request;
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  request.path = requestLine.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.toLower().startsWith("cookie:")) request.cookie = line.mid(7).trimmed();
  }
  return request;
}

}  // namespace

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::takeConnection);
}

bool LocalHttpServer::listen() { return server_.listen(QHostAddress::LocalHost); }

void LocalHttpServer::route(const QByteArray& path, Response response) {
  routes_.insert(path, std::move(response));
}

void LocalHttpServer::routeStreamed(const QByteArray& path, Response response,
                                    QList<QByteArray> laterPieces, std::chrono::milliseconds interval) {
  response.delivery = Response::Delivery::Streamed;
  routes_.insert(path, std::move(response));
  laterPieces_.insert(path, {std::move(laterPieces), interval});
}

QUrl LocalHttpServer::url(const QByteArray& path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()) +
              QString::fromLatin1(path));
}

void LocalHttpServer::takeConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // The socket belongs to the server and goes with it, so a connection
    // that is never answered stays open as long as the server lives.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
      received->append(socket->readAll());
      // GET requests only: a head ends the request.
      for (qsizetype end; (end = received->indexOf("\r\n\r\n")) >= 0;) {
        const Request request = parseHead(received->left(end));
        received->remove(0, end + 4);
        requests_ << request;
        emit requested(request.path);
        answer(socket, request);
      }
      if (received->size() > kLongestHead) socket->abort();
    });
  }
}

void LocalHttpServer::answer(QTcpSocket* socket, const Request& request) {
  const auto route = routes_.constFind(request.path);
  if (route == routes_.cend()) {
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    return;
  }
  const Response& response = *route;
  using Delivery = Response::Delivery;
  if (response.delivery == Delivery::Never) return;

  // An unfinished answer announces a megabyte more than it sends.
  qsizetype announced =
      response.body.size() + (response.delivery == Delivery::Unfinished ? 1 << 20 : 0);
  const LaterPieces later = laterPieces_.value(request.path);
  for (const QByteArray& piece : later.pieces) announced += piece.size();
  QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + response.contentType +
                    "\r\nContent-Length: " + QByteArray::number(announced) + "\r\n";
  for (const QByteArray& header : response.extraHeaders) head += header + "\r\n";
  head += "Connection: close\r\n\r\n";
  socket->write(head + response.body);
  if (response.delivery == Delivery::Complete) socket->disconnectFromHost();
  if (response.delivery == Delivery::Streamed) sendLater(socket, later);
}

void LocalHttpServer::sendLater(QTcpSocket* socket, const LaterPieces& later) {
  auto* timer = new QTimer(socket);
  connect(timer, &QTimer::timeout, socket, [socket, timer, pieces = later.pieces]() mutable {
    if (pieces.isEmpty()) {
      timer->stop();
      socket->disconnectFromHost();
      return;
    }
    socket->write(pieces.takeFirst());
    socket->flush();
  });
  timer->start(later.interval);
}

}  // namespace kestrova::testing
