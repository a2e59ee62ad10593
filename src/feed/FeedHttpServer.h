#pragma once

#include <functional>

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QString>

namespace sv {

// The feed's HTTP side: GET only (405 otherwise), a fixed set of paths (404 for the
// rest), every page, script and style from the program's resources, so no URL can
// name a file of the computer. The base class performs the WebSocket handshake of
// the upgrades this lets through ("/feed/ws" only).
class TFeedHttpServer final : public QAbstractHttpServer
{
public:
    // currentJson: the feed document as it stands when a request comes.
    explicit TFeedHttpServer(std::function<QByteArray()> currentJson, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct TAsset
    {
        QByteArray Body;
        QByteArray Type;
    };

    std::function<QByteArray()> m_currentJson;
    QHash<QString, TAsset> m_assets; // URL path -> resource
};

} // namespace sv
