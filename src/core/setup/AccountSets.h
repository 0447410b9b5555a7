#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace hemu::setup {

/// One row of the local catalogue MUTILDBTABLE.
struct AccountSetInfo
{
    int id = 0;
    QString name;
    QDate created;
    QString note;
};

/// Rows of the local catalogue in the database's order.
std::vector<AccountSetInfo> listLocalAccountSets();

/// Creates account set `name` from the template and records it in the catalogue with the
/// default password (hashed). Returns an empty string on success, else the message to show:
/// "请输入账套名称，请使用数字或字母。", "该名称为系统内置账套，不能使用这个名称，请重新输入。",
/// "该账套文件已存在，请重新输入。", "建立账套失败。" (+ the error text when the row failed).
QString createLocalAccountSet(const QString& name, const QString& note);

} // namespace hemu::setup
