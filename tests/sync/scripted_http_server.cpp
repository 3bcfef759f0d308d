/*
 * Gathers what each connection sends until the blank line that ends a request's head, stores the
 * head, then sends the scripted answer and closes. It all runs from Qt signals, so the owning
 * thread's event loop must be running.
 */
#include "scripted_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

ScriptedHttpServer::ScriptedHttpServer(QByteArray scriptedAnswer, const QString& host)
    : answer(std::move(scriptedAnswer)) {
    // No port is given, so the system picks a free one, which address() reads back.
    EXPECT_TRUE(listen(QHostAddress(host)));
    QObject::connect(this, &QTcpServer::newConnection, this, &ScriptedHttpServer::answerNext);
}

QString ScriptedHttpServer::address() const {
    return QStringLiteral("http://%1:%2/").arg(serverAddress().toString()).arg(serverPort());
}

void ScriptedHttpServer::answerNext() {
    while (QTcpSocket* socket = nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            const qsizetype headEnd = received->indexOf("\r\n\r\n");
            // A body may bring further readyRead signals after the head; the property keeps them
            // from storing or answering it again.
            if (headEnd < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            heads.append(received->left(headEnd));
            // The connection is left open, so the client waits.
            if (answer.isEmpty())
                return;
            socket->write(answer);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

QByteArray httpAnswer(const QByteArray& statusLine, const QByteArray& headers,
                      const QByteArray& body) {
    return "HTTP/1.1 " + statusLine + "\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}
