#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

// An HTTP server on a loopback address that gives every request the same answer (none at all when
// the answer is empty) and keeps the head of each request it was sent.
class ScriptedHttpServer : public QTcpServer {
public:
    explicit ScriptedHttpServer(QByteArray answer,
                                const QString& host = QStringLiteral("127.0.0.1"));

    void setAnswer(QByteArray newAnswer) { answer = std::move(newAnswer); }
    QString address() const;
    const QList<QByteArray>& requests() const { return heads; }

private:
    void answerNext();

    QByteArray answer;
    QList<QByteArray> heads;
};

// A whole HTTP/1.1 answer with the status line, headers and body given.
QByteArray httpAnswer(const QByteArray& statusLine, const QByteArray& headers,
                      const QByteArray& body = {});
