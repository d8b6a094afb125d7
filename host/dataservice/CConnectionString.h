#pragma once
#include <QString>

// What a connection string names. Three forms are understood:
//  - "postgresql://user:password@host:port/database?host=/socket/dir" (also
//    "postgres://"): a PostgreSQL server;
//  - the Jet OLEDB text "Provider=...;Data Source=\"path\"": the file it names;
//  - a plain file path (Windows-style paths are mapped to native ones).
// A file starting with the SQLite header is SQLite, one with the Jet/ACE
// header is an MS Access file; a file that does not exist (or has neither
// header) is judged by its extension: .mdb/.accdb are Access, the rest SQLite.
class CConnectionString
{
public:
    enum class Backend { Invalid, SQLite, PostgreSQL, Access };

    static CConnectionString Parse(const QString& text);

    Backend GetBackend() const { return m_backend; }
    // Why the text is Invalid.
    const QString& GetError() const { return m_error; }

    // Native file path (SQLite and Access).
    const QString& GetFilePath() const { return m_filePath; }

    // Server parts (PostgreSQL). The host may be a socket folder.
    const QString& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }
    const QString& GetDatabaseName() const { return m_database; }
    const QString& GetUser() const { return m_user; }
    const QString& GetPassword() const { return m_password; }

    static bool IsServerUrl(const QString& text);

private:
    void ParseServerUrl(const QString& text);
    void ParseJet(const QString& text);
    void SetFile(const QString& path);
    void Fail(const QString& error);

    Backend m_backend = Backend::Invalid;
    QString m_error;
    QString m_filePath;
    QString m_host;
    int m_port = 5432;
    QString m_database;
    QString m_user;
    QString m_password;
};
