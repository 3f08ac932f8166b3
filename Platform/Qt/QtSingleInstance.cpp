// One running program per user on a local socket. A later start sends its files as one message: a 32-bit
// big-endian length, then the absolute paths in UTF-8, each ended by a zero byte.
#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Toolbox/AppleEvents.h"
#include "Platform/WindowLayer/SingleInstance.h"

namespace {

namespace fs = std::filesystem;

// Far more than any list of paths a file manager hands over; anything longer is not from a start of ours.
constexpr quint32 kMaximumMessage = 1u << 20;
constexpr int kConnectMilliseconds = 2000;
constexpr int kWriteMilliseconds = 5000;
constexpr int kLockMilliseconds = 10000;

// A folder only its user may enter: ours, a real folder (no link), no access for group or others.
bool IsPrivateFolder(const fs::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

fs::path SocketFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    if (IsPrivateFolder(runtime)) {
      return runtime;
    }
  }
  const fs::path folder = fs::path(QDir::tempPath().toStdString()) / ("kz500-librarian-" + std::to_string(::geteuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return {};
  }
  return IsPrivateFolder(folder) ? folder : fs::path();
}

QByteArray Message(int argc, const char* const* argv) {
  QByteArray paths;
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    if (argv[i] == nullptr || argv[i][0] == '\0') {
      continue;
    }
    std::error_code error;
    const fs::path path = fs::absolute(argv[i], error);
    if (!error) {
      paths.append(path.c_str());
      paths.append('\0');
    }
  }
  QByteArray message(4, '\0');
  qToBigEndian(quint32(paths.size()), message.data());
  return message + paths;
}

std::vector<std::string> PathsOf(const QByteArray& payload) {
  std::vector<std::string> paths;
  qsizetype start = 0;
  while (start < payload.size()) {
    qsizetype end = payload.indexOf('\0', start);
    if (end < 0) {
      end = payload.size();
    }
    const std::string path(payload.constData() + start, std::size_t(end - start));
    // Only absolute paths: a later start resolves its relative ones itself.
    if (!path.empty() && path.front() == '/') {
      paths.push_back(path);
    }
    start = end + 1;
  }
  return paths;
}

// One later start's connection: gathers its message, then posts the events.
void Serve(QLocalSocket* socket) {
  auto buffer = std::make_shared<QByteArray>();
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
    buffer->append(socket->readAll());
    if (buffer->size() < 4) {
      return;
    }
    const quint32 length = qFromBigEndian<quint32>(buffer->constData());
    if (length > kMaximumMessage) {
      socket->abort();
      return;
    }
    if (quint32(buffer->size() - 4) < length) {
      return;
    }
    AEPostOpenDocuments(PathsOf(buffer->mid(4, qsizetype(length))));
    buffer->clear();
    socket->disconnectFromServer();
  });
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
}

std::unique_ptr<QLocalServer>& Server() {
  static std::unique_ptr<QLocalServer> server;
  return server;
}

bool HandOver(const QString& path, int argc, const char* const* argv, bool* sent) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kConnectMilliseconds)) {
    return false;
  }
  const QByteArray message = Message(argc, argv);
  *sent = socket.write(message) == message.size() && socket.waitForBytesWritten(kWriteMilliseconds);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) {
    socket.waitForDisconnected(kWriteMilliseconds);
  }
  return true;
}

// The socket's path for a name; empty when there is no usable folder.
std::string SingleInstanceSocketPath(const char* name) {
  const fs::path folder = SocketFolder();
  return folder.empty() || name == nullptr || name[0] == '\0' ? std::string() : (folder / name).string();
}

}  // namespace

ESingleInstance BecomeSingleInstance(const char* name, int argc, const char* const* argv) {
  const std::string socketPath = SingleInstanceSocketPath(name);
  if (socketPath.empty()) {
    std::fprintf(stderr, "No private folder for the program's socket: this start runs on its own.\n");
    return ESingleInstance::Running;
  }
  const QString path = QString::fromStdString(socketPath);
  // Two starts at the same moment: the second waits until the first listens, then hands over to it.
  QLockFile lock(path + QStringLiteral(".lock"));
  lock.tryLock(kLockMilliseconds);
  bool sent = false;
  if (HandOver(path, argc, argv, &sent)) {
    return sent ? ESingleInstance::HandedOver : ESingleInstance::Failed;
  }
  // Nobody listens: whatever socket is left there is from a program that ended without removing it.
  QtToolbox::Ensure();
  QLocalServer::removeServer(path);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    std::fprintf(stderr, "The program's socket %s cannot be made: this start runs on its own.\n", socketPath.c_str());
    return ESingleInstance::Running;
  }
  QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [raw = server.get()] {
    while (QLocalSocket* socket = raw->nextPendingConnection()) {
      Serve(socket);
    }
  });
  Server() = std::move(server);
  return ESingleInstance::Running;
}

void EndSingleInstance() {
  if (Server()) {
    Server()->close();
    Server().reset();
  }
}
