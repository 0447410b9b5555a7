#pragma once

#include <QString>

namespace hemu::core {

/// Client of the directory service that the server editions run beside the database server.
class DirectoryClient
{
public:
    static constexpr quint16 kPort = 9290;
    static constexpr int kTimeoutMs = 8000;

    /// Sends one command line (ASCII, ended by CR LF) and returns the one line of the answer
    /// (UTF-8, without its line end). Throws fb::DbError with the network layer's own text
    /// when the service cannot be reached or does not answer in time.
    static QString request(const QString& host, const QString& command, quint16 port = kPort,
                           int timeoutMs = kTimeoutMs);

    /// The server's data folder holding Mutildb.FDB and the account sets, with its trailing
    /// separator (the "dir" command).
    static QString dataFolder(const QString& host, quint16 port = kPort, int timeoutMs = kTimeoutMs);
};

} // namespace hemu::core
