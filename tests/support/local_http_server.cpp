/*
 * Answers HTTP requests on the loopback address from prepared responses or handler functions.
 * Bytes of a connection gather in its own buffer until a head and its announced body are complete;
 * the request is then recorded, signalled and answered. A handler for the path is looked up before
 * a fixed route, and the response's delivery decides how much is sent and whether the connection
 * closes. All of this runs on Qt signals and timers, so the event loop must be running for a
 * client to get an answer.
 */
#include "tests/support/local_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace kestrova::testing {

namespace {

// Limits the bytes left waiting on a connection after its complete requests have been taken off.
constexpr qsizetype kLongestRequest = 4 * 1024 * 1024;

// The request line's method and path, the Cookie header and the length of
// the body that follows, of one request head.
LocalHttpServer::Request parseHead(const QByteArray& head, qsizetype& bodyLength) {
  LocalHttpServer::Request request;
  const QList<QByteArray> lines = head.split('\n');
  // value() yields an empty array for a missing part, so a malformed request line gives an empty
  // method or path.
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  request.method = requestLine.value(0);
  request.path = requestLine.value(1);
  bodyLength = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    // Header names are case-insensitive, so they are compared in lower case.
    const QByteArray name = line.left(line.indexOf(':')).toLower();
    const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
    if (name == "cookie") request.cookie = value;
    if (name == "content-length") bodyLength = value.toLongLong();
  }
  return request;
}

}  // namespace

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::takeConnection);
}

// The system picks the port, so url() is of use only after this has succeeded.
bool LocalHttpServer::listen() { return server_.listen(QHostAddress::LocalHost); }

void LocalHttpServer::route(const QByteArray& path, Response response) {
  routes_.insert(path, std::move(response));
}

void LocalHttpServer::handle(const QByteArray& path, Handler handler) {
  handlers_.insert(path, std::move(handler));
}

void LocalHttpServer::routeStreamed(const QByteArray& path, Response response,
                                    QList<QByteArray> laterPieces, std::chrono::milliseconds interval) {
  // Overrides the caller's delivery, as send() starts the later pieces only for Streamed.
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
    // The buffer is shared with the slot, so a request split over several reads is put together
    // across calls.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
      received->append(socket->readAll());
      // A request is its head and the body its Content-Length announces.
      for (qsizetype end; (end = received->indexOf("\r\n\r\n")) >= 0;) {
        qsizetype bodyLength = 0;
        Request request = parseHead(received->left(end), bodyLength);
        // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a body of 20 needs 124
        // bytes before it is taken.
        if (received->size() < end + 4 + bodyLength) break;
        request.body = received->mid(end + 4, bodyLength);
        received->remove(0, end + 4 + bodyLength);
        requests_ << request;
        emit requested(request.path);
        answer(socket, request);
      }
      if (received->size() > kLongestRequest) socket->abort();
    });
  }
}

void LocalHttpServer::answer(QTcpSocket* socket, const Request& request) {
  const QByteArray path = request.path.split('?').first();
  if (const auto handler = handlers_.constFind(path); handler != handlers_.cend()) {
    const Response response = (*handler)(request);
    if (response.delay.count() <= 0) {
      send(socket, request.path, response);
    } else {
      // With the socket as context, a delayed answer is dropped if the socket is destroyed first.
      QTimer::singleShot(response.delay, socket,
                         [this, socket, path = request.path, response] { send(socket, path, response); });
    }
    return;
  }
  // Routes match the query too: a route for "/a" does not answer "/a?x=1", while a handler for
  // "/a" does.
  const auto route = routes_.constFind(request.path);
  if (route == routes_.cend()) {
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    return;
  }
  send(socket, request.path, *route);
}

void LocalHttpServer::send(QTcpSocket* socket, const QByteArray& path, const Response& response) {
  using Delivery = Response::Delivery;
  if (response.delivery == Delivery::Never) return;
  if (response.delivery == Delivery::Dropped) {
    socket->abort();
    return;
  }

  // An unfinished answer announces a megabyte more than it sends.
  qsizetype announced =
      response.body.size() + (response.delivery == Delivery::Unfinished ? 1 << 20 : 0);
  const LaterPieces later = laterPieces_.value(path);
  // The length covers the later pieces, so the client goes on waiting for them: a body of 100
  // bytes and two pieces of 50 announce 200.
  for (const QByteArray& piece : later.pieces) announced += piece.size();
  QByteArray head = "HTTP/1.1 " + response.status + "\r\nContent-Type: " + response.contentType +
                    "\r\nContent-Length: " + QByteArray::number(announced) + "\r\n";
  for (const QByteArray& header : response.extraHeaders) head += header + "\r\n";
  head += "Connection: close\r\n\r\n";
  socket->write(head + response.body);
  // Bytes still waiting to be written go out before the connection closes. Unfinished leaves it
  // open, so the client keeps waiting.
  if (response.delivery == Delivery::Complete) socket->disconnectFromHost();
  if (response.delivery == Delivery::Streamed) sendLater(socket, later);
}

void LocalHttpServer::sendLater(QTcpSocket* socket, const LaterPieces& later) {
  auto* timer = new QTimer(socket);
  // The slot empties its own copy of the pieces, so the next request gets them all again. The
  // connection closes one interval after the last piece.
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
