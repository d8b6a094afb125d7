#include "CConnectionString.h"
#include "DbBackendTest.h"
#include "HostContext.h"

using namespace Qt::StringLiterals;

namespace {

using Backend = CConnectionString::Backend;

// "<host>|<port>|<database>|<user>|<password>" of a server URL, the backend and path of a file, or "invalid".
QString Parts(const QString& text)
{
    const CConnectionString c = CConnectionString::Parse(text);
    switch (c.GetBackend()) {
    case Backend::PostgreSQL:
        return u"%1|%2|%3|%4|%5"_s.arg(c.GetHost()).arg(c.GetPort()).arg(c.GetDatabaseName(), c.GetUser(), c.GetPassword());
    case Backend::Invalid:
        return c.GetError().isEmpty() ? u"invalid without a reason"_s : u"invalid"_s;
    default:
        return (c.GetBackend() == Backend::Access ? u"access "_s : u"sqlite "_s) + c.GetFilePath();
    }
}

using ConnectionStringTest = TempHomeTest;

TEST_F(ConnectionStringTest, TextsSplitIntoPartsOrAreInvalidWithAReasonAndFileContentOutweighsExtension)
{
    const QString jet = u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s, mdb = HomeFile(u"库/宏.mdb"_s);
    const QString accessNamedDb = CopyAccessFixture(Home(), u"really_access.db"_s);
    const QString sqliteNamedMdb = HomeFile(u"really_sqlite.mdb"_s), textNamedMdb = HomeFile(u"text.MDB"_s);
    ASSERT_TRUE(WriteBytes(sqliteNamedMdb, QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0')));
    ASSERT_TRUE(WriteBytes(textNamedMdb, "just text"));
    const struct { QString text, parts; } cases[] = {
        {"postgresql://ann:s3cret@db.example:6543/macros", "db.example|6543|macros|ann|s3cret"},
        {"postgres://bob@localhost/team", "localhost|5432|team|bob|"},
        {"postgresql://postgres@/t1?host=/tmp/sock%20dir", "/tmp/sock dir|5432|t1|postgres|"},
        {"  POSTGRESQL://u:p%40ss@h/d?port=7000  ", "h|7000|d|u|p@ss"},
        {"postgresql://u@h/", "invalid"}, {"postgresql://", "invalid"},
        {"postgresql://u@h:notaport/d", "invalid"}, {"postgresql://u@h/d?port=99999", "invalid"},
        {"postgresql://u@h/a/b", "invalid"},
        {jet + "\"" + mdb + "\"", "access " + mdb},
        // The value may hold semicolons and come first; a folder named like the keyword is just a path.
        {"Data Source=\"/a;b/x.db\";Provider=Microsoft.Jet.OLEDB.4.0", "sqlite /a;b/x.db"},
        {"/srv/Data Source=old/x.db", "sqlite /srv/Data Source=old/x.db"},
        {"D:\\data\\macros.accdb", "access " + HostContext::Instance().DriveRoot('D') + "/data/macros.accdb"},
        {jet + "\"/x.mdb", "invalid"}, {jet, "invalid"}, {"Provider=x;Data Source=\"\"", "invalid"},
        {"Provider=x; data  source = ;", "invalid"}, {"", "invalid"},
        {accessNamedDb, "access " + accessNamedDb}, {sqliteNamedMdb, "sqlite " + sqliteNamedMdb},
        {textNamedMdb, "access " + textNamedMdb}, {HomeFile(u"none.sqlite"_s), "sqlite " + HomeFile(u"none.sqlite"_s)}};
    for (const auto& c : cases)
        EXPECT_EQ(Parts(c.text), c.parts) << c.text.toStdString();
}

} // namespace
