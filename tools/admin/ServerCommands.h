#pragma once

#include <QStringList>

/// server-user USER --client-ini FILE [--password-file FILE]: the network edition's client user.
int cmdServerUser(const QStringList& args);
/// subscriber NAME HOST --key-file FILE: a cloud subscriber with its own database user.
int cmdSubscriber(const QStringList& args);
