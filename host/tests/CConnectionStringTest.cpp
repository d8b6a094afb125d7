#include "CConnectionString.h"
#include "DbBackendTest.h"
#include "HostContext.h"

#include <QDir>

namespace {

using Backend = CConnectionString::Backend;

struct UrlCase
{
    const char* text;
    Backend backend;
    const char* host;
    int port;
    const char* database;
    const char* user;
    const char* password;
};

class ServerUrlTest : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(ServerUrlTest, SplitsIntoParts)
{
    const UrlCase& c = GetParam();
    const CConnectionString parsed = CConnectionString::Parse(QString::fromUtf8(c.text));
    ASSERT_EQ(parsed.GetBackend(), c.backend) << parsed.GetError().toStdString();
    if (c.backend != Backend::PostgreSQL) {
        EXPECT_FALSE(parsed.GetError().isEmpty());
        return;
    }
    EXPECT_EQ(parsed.GetHost(), QString::fromUtf8(c.host));
    EXPECT_EQ(parsed.GetPort(), c.port);
    EXPECT_EQ(parsed.GetDatabaseName(), QString::fromUtf8(c.database));
    EXPECT_EQ(parsed.GetUser(), QString::fromUtf8(c.user));
    EXPECT_EQ(parsed.GetPassword(), QString::fromUtf8(c.password));
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ServerUrlTest,
    ::testing::Values(
        UrlCase{"postgresql://ann:s3cret@db.example:6543/macros", Backend::PostgreSQL, "db.example", 6543, "macros",
                "ann", "s3cret"},
        UrlCase{"postgres://bob@localhost/team", Backend::PostgreSQL, "localhost", 5432, "team", "bob", ""},
        UrlCase{"postgresql://postgres@/t1?host=/tmp/sock%20dir", Backend::PostgreSQL, "/tmp/sock dir", 5432, "t1",
                "postgres", ""},
        UrlCase{"  POSTGRESQL://u:p%40ss@h/d?port=7000  ", Backend::PostgreSQL, "h", 7000, "d", "u", "p@ss"},
        UrlCase{"postgresql://u@h/", Backend::Invalid, "", 0, "", "", ""},
        UrlCase{"postgresql://", Backend::Invalid, "", 0, "", "", ""},
        UrlCase{"postgresql://u@h:notaport/d", Backend::Invalid, "", 0, "", "", ""},
        UrlCase{"postgresql://u@h/d?port=99999", Backend::Invalid, "", 0, "", "", ""},
        UrlCase{"postgresql://u@h/a/b", Backend::Invalid, "", 0, "", "", ""}));

class ConnectionStringFileTest : public TempHomeTest
{
};

TEST_F(ConnectionStringFileTest, JetTextNamesItsDataSource)
{
    const QString path = HomeFile(QStringLiteral("库/宏.mdb"));
    const CConnectionString parsed =
        CConnectionString::Parse(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"") + path + "\"");
    EXPECT_EQ(parsed.GetBackend(), Backend::Access);
    EXPECT_EQ(parsed.GetFilePath(), path);
}

TEST_F(ConnectionStringFileTest, JetValueMayHoldSemicolonsAndComeFirst)
{
    const CConnectionString parsed =
        CConnectionString::Parse(QStringLiteral("Data Source=\"/a;b/x.db\";Provider=Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(parsed.GetBackend(), Backend::SQLite);
    EXPECT_EQ(parsed.GetFilePath(), QStringLiteral("/a;b/x.db"));
}

TEST_F(ConnectionStringFileTest, BrokenJetTextIsInvalid)
{
    for (const char* text : {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/x.mdb",
                             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=", "Provider=x;Data Source=\"\"",
                             "Provider=x; data  source = ;", ""}) {
        const CConnectionString parsed = CConnectionString::Parse(QString::fromUtf8(text));
        EXPECT_EQ(parsed.GetBackend(), Backend::Invalid) << text;
        EXPECT_FALSE(parsed.GetError().isEmpty()) << text;
    }
}

TEST_F(ConnectionStringFileTest, FolderNamedDataSourceIsJustAPath)
{
    const CConnectionString parsed = CConnectionString::Parse(QStringLiteral("/srv/Data Source=old/x.db"));
    EXPECT_EQ(parsed.GetBackend(), Backend::SQLite);
    EXPECT_EQ(parsed.GetFilePath(), QStringLiteral("/srv/Data Source=old/x.db"));
}

TEST_F(ConnectionStringFileTest, WindowsPathIsMappedToTheDriveRoot)
{
    const CConnectionString parsed = CConnectionString::Parse(QStringLiteral("D:\\data\\macros.accdb"));
    EXPECT_EQ(parsed.GetBackend(), Backend::Access);
    EXPECT_EQ(parsed.GetFilePath(), HostContext::Instance().DriveRoot(QLatin1Char('D')) + "/data/macros.accdb");
}

TEST_F(ConnectionStringFileTest, FileContentOutweighsExtension)
{
    const QString accessNamedDb = CopyAccessFixture(Home(), QStringLiteral("really_access.db"));
    ASSERT_FALSE(accessNamedDb.isEmpty());
    EXPECT_EQ(CConnectionString::Parse(accessNamedDb).GetBackend(), Backend::Access);

    const QString sqliteNamedMdb = HomeFile(QStringLiteral("really_sqlite.mdb"));
    ASSERT_TRUE(WriteBytes(sqliteNamedMdb, QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0')));
    EXPECT_EQ(CConnectionString::Parse(sqliteNamedMdb).GetBackend(), Backend::SQLite);

    const QString textNamedMdb = HomeFile(QStringLiteral("text.MDB"));
    ASSERT_TRUE(WriteBytes(textNamedMdb, "just text"));
    EXPECT_EQ(CConnectionString::Parse(textNamedMdb).GetBackend(), Backend::Access);
    EXPECT_EQ(CConnectionString::Parse(HomeFile(QStringLiteral("missing.sqlite"))).GetBackend(), Backend::SQLite);
}

} // namespace
