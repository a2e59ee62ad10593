#pragma once

#include <functional>

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QString>

class QHttpServerResponder;

namespace sv {

// The feed's HTTP side: GET only (405 otherwise), a fixed set of paths (404 for the
// rest), every page, script and style from the program's resources. The one way to
// the file system is "/boards/NAME/FILE": the show's own boards, files of a fixed set
// of types and sizes inside boardsFolder, named plainly (no encoding, no dot segment,
// no hidden file) and not leading out of it through a link. The base class performs
// the WebSocket handshake of the upgrades this lets through ("/feed/ws" only).
class TFeedHttpServer final : public QAbstractHttpServer
{
public:
    // currentJson: the feed document as it stands when a request comes.
    TFeedHttpServer(std::function<QByteArray()> currentJson, const QString& boardsFolder,
                    QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct TAsset
    {
        QByteArray Body;
        QByteArray Type;
    };

    // Answers a request under "/boards/"; false when it names nothing to serve.
    bool ServeBoardFile(const QString& encodedPath, QHttpServerResponder& responder) const;

    std::function<QByteArray()> m_currentJson;
    QString m_boardsFolder;
    QHash<QString, TAsset> m_assets; // URL path -> resource
};

} // namespace sv
