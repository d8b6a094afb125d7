#include "CConnectionString.h"
#include "DbBackendTest.h"
#include "HostContext.h"

namespace {

using Backend = CConnectionString::Backend;

TEST(ConnectionStringTest, ServerUrlsSplitIntoParts)
{
    const auto pg = Backend::PostgreSQL;
    const struct { const char* text; Backend backend; const char* host; int port; const char* parts[3]; } cases[] = {
        {"postgresql://ann:s3cret@db.example:6543/macros", pg, "db.example", 6543, {"macros", "ann", "s3cret"}},
        {"postgres://bob@localhost/team", pg, "localhost", 5432, {"team", "bob", ""}},
        {"postgresql://postgres@/t1?host=/tmp/sock%20dir", pg, "/tmp/sock dir", 5432, {"t1", "postgres", ""}},
        {"  POSTGRESQL://u:p%40ss@h/d?port=7000  ", pg, "h", 7000, {"d", "u", "p@ss"}},
        {"postgresql://u@h/", Backend::Invalid, "", 0, {}}, {"postgresql://", Backend::Invalid, "", 0, {}},
        {"postgresql://u@h:notaport/d", Backend::Invalid, "", 0, {}},
        {"postgresql://u@h/d?port=99999", Backend::Invalid, "", 0, {}},
        {"postgresql://u@h/a/b", Backend::Invalid, "", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CConnectionString parsed = CConnectionString::Parse(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.GetBackend(), c.backend) << parsed.GetError().toStdString();
        if (c.backend != Backend::PostgreSQL) {
            EXPECT_FALSE(parsed.GetError().isEmpty());
            continue;
        }
        EXPECT_EQ(parsed.GetHost(), QString::fromUtf8(c.host));
        EXPECT_EQ(parsed.GetPort(), c.port);
        EXPECT_EQ(parsed.GetDatabaseName(), QString::fromUtf8(c.parts[0]));
        EXPECT_EQ(parsed.GetUser(), QString::fromUtf8(c.parts[1]));
        EXPECT_EQ(parsed.GetPassword(), QString::fromUtf8(c.parts[2]));
    }
}

using ConnectionStringFileTest = TempHomeTest;

TEST_F(ConnectionStringFileTest, FileTextsNameTheirPathOrAreInvalid)
{
    const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
    const QString mdb = HomeFile(QStringLiteral("库/宏.mdb"));
    const struct { QString text; Backend backend; QString path; } cases[] = {
        {jet + "\"" + mdb + "\"", Backend::Access, mdb},
        // The value may hold semicolons and come first; a folder named like the keyword is just a path.
        {"Data Source=\"/a;b/x.db\";Provider=Microsoft.Jet.OLEDB.4.0", Backend::SQLite, "/a;b/x.db"},
        {"/srv/Data Source=old/x.db", Backend::SQLite, "/srv/Data Source=old/x.db"},
        {"D:\\data\\macros.accdb", Backend::Access, HostContext::Instance().DriveRoot('D') + "/data/macros.accdb"},
        {jet + "\"/x.mdb", Backend::Invalid, ""}, {jet, Backend::Invalid, ""},
        {"Provider=x;Data Source=\"\"", Backend::Invalid, ""},
        {"Provider=x; data  source = ;", Backend::Invalid, ""}, {"", Backend::Invalid, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const CConnectionString parsed = CConnectionString::Parse(c.text);
        EXPECT_EQ(parsed.GetBackend(), c.backend);
        if (c.backend == Backend::Invalid)
            EXPECT_FALSE(parsed.GetError().isEmpty());
        else
            EXPECT_EQ(parsed.GetFilePath(), c.path);
    }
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
