/*
 * Tests the feed server's custom boards folder, where each subfolder is a board served under
 * /boards/<name>/. The fixture builds a temporary tree with an "arena" board holding valid files,
 * a text file, a hidden file, a 10 MB script, a link to a file outside, and a link to the root
 * itself. It then starts a server on that folder. The tests expect 200 with a type and a
 * Content-Security-Policy header for board files, and 301 for the folder address without its
 * slash. Every way out of the folder or past its rules must give 404, and a missing folder leaves
 * only the built-in pages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FeedTestBase.h"

using namespace Qt::StringLiterals;
using namespace sv;
using namespace sv::test;

namespace {

// A show's own board "arena" in the boards folder, and beside the folder what no
// request may reach: a page outside it, a link pointing there, a file too large.
class CustomBoardsTest : public FeedTestBase
{
protected:
    // The base SetUp runs first, and Serve runs last, so the server only listens once the whole
    // tree is in place.
    void SetUp() override
    {
        FeedTestBase::SetUp();
        m_boards = m_root.filePath(u"boards"_s);
        // mkpath creates boards, arena and img in one call; Write only opens files and creates no
        // folders.
        QDir().mkpath(m_boards + u"/arena/img"_s);
        Write(u"boards/arena/index.html"_s, "<!DOCTYPE html><title>Arena</title>");
        Write(u"boards/arena/board.js"_s, "fetch('/feed/current.json');");
        Write(u"boards/arena/img/logo.svg"_s, "<svg xmlns='http://www.w3.org/2000/svg'/>");
        Write(u"boards/arena/notes.txt"_s, "not a board file");
        Write(u"boards/arena/.hidden.js"_s, "hidden");
        Write(u"outside.html"_s, "secret");
        // 10 << 20 is 10,485,760 bytes, the size that must be refused.
        Write(u"boards/arena/big.js"_s, QByteArray(10 << 20, 'x'));
        // link.html sits inside the board, but its target lies beside the boards folder, so
        // reaching it through the link must fail.
        QFile::link(m_root.filePath(u"outside.html"_s), m_boards + u"/arena/link.html"_s);
        // The link "up" points at the root, so up/outside.html names the outside file through a
        // folder that seems to lie inside.
        QFile::link(m_root.path(), m_boards + u"/arena/up"_s);
        Serve(m_boards);
    }

    // Paths are relative to the root. A failed open ends only this helper, and the file is closed
    // when it leaves scope, before any request is sent.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Each call replaces the server held before. Port 0 lets the system pick a free port, which
    // Get reads back through Port().
    void Serve(const QString& folder)
    {
        m_server = std::make_unique<TFeedServer>();
        m_server->SetBoardsFolder(folder);
        ASSERT_TRUE(m_server->Listen(QHostAddress::LocalHost, 0));
    }

    // The method is placed in front of the target, so the same helper sends POST and DELETE. No
    // request carries a body.
    THttpReply Get(const QByteArray& target, const QByteArray& method = "GET")
    {
        return RawRequest(m_server->Port(), method + ' ' + target +
                                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }

    // The root is deleted with the fixture and holds outside.html beside the boards folder.
    QTemporaryDir m_root;
    QString m_boards;
};

} // namespace

TEST_F(CustomBoardsTest, ServesTheBoardsFilesWithTheirTypes)
{
    const struct
    {
        const char* target;
        const char* type;
        QByteArray body;
    } cases[] = {
        {"/boards/arena/", "text/html", "<!DOCTYPE html><title>Arena</title>"},
        {"/boards/arena/index.html", "text/html", "<!DOCTYPE html><title>Arena</title>"},
        {"/boards/arena/board.js", "text/javascript", "fetch('/feed/current.json');"},
        {"/boards/arena/img/logo.svg", "image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const THttpReply reply = Get(c.target);
        EXPECT_EQ(reply.Status, 200);
        // The head is lowercased so the header name's case does not matter; the expected type
        // itself must be lowercase.
        EXPECT_TRUE(reply.Head.toLower().contains(QByteArray(QByteArray("content-type: ") + c.type)))
            << reply.Head.data();
        EXPECT_TRUE(reply.Head.contains("Content-Security-Policy"));
        EXPECT_EQ(reply.Body, c.body);
    }
    // The folder's address without its slash leads to it, so relative links work.
    const THttpReply folder = Get("/boards/arena");
    EXPECT_EQ(folder.Status, 301);
    EXPECT_TRUE(folder.Head.contains("Location: /boards/arena/"));
}

TEST_F(CustomBoardsTest, NothingOutsideTheFolderNorBeyondItsRules)
{
    // Each target must give exactly 404, so a refused path cannot be told apart from a missing
    // one.
    for (const char* target : {
             "/boards/arena/../../outside.html",         // dot segments as sent
             "/boards/arena/%2e%2e/%2e%2e/outside.html", // encoded dots
             "/boards/arena/..%2f..%2foutside.html",     // encoded slashes
             "/boards/arena%2f..%2f..%2foutside.html",
             "/boards/arena/%2E%2E%5C%2E%2E%5Coutside.html", // encoded backslashes
             "/boards/arena/link.html",                      // a link pointing out
             "/boards/arena/up/outside.html",                // a linked folder outside
             "/boards//tmp/outside.html",                    // an absolute path
             "/boards/arena/big.js",                         // 10 MB
             "/boards/arena/notes.txt",                      // not a board file type
             "/boards/arena/.hidden.js",
             "/boards/",
             "/boards/missing/",
         }) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Get(target).Status, 404);
    }
    // Any status other than 200 passes for the other methods.
    EXPECT_NE(Get("/boards/arena/index.html", "POST").Status, 200);
    EXPECT_NE(Get("/boards/arena/index.html", "DELETE").Status, 200);
}

TEST_F(CustomBoardsTest, MissingFolderIsEmpty)
{
    // The folder "none" is never created, and this server replaces the one from SetUp.
    Serve(m_root.filePath(u"none"_s));
    EXPECT_EQ(Get("/boards/arena/").Status, 404);
    EXPECT_EQ(Get("/board").Status, 200) << "the built-in pages stay";
}
