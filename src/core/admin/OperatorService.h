#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// One operator as listed in the operator manager (no password or answer leaves the service).
struct OperatorRow
{
    QString code;
    QString name;
    int useState = 1; // 1 使用, otherwise 停用
    QString note;
};

/// One row of an operator's rights (ZlUserModule), as the rights tree shows it.
struct OperatorRight
{
    int mainKey = 0;
    int upKey = 0;
    QString enName;
    QString chName;
    int ifForm = 0;
    bool canPop = false;
};

/// What the operator dialog hands over for saving.
struct OperatorForm
{
    QString code;
    QString name;
    QString password;
    QString password2;
    QString state; // "使用" or "停用"
    QString question;
    QString answer;
    QString note;
};

/// The field a validation fault belongs to, so the dialog can focus it.
enum class OperatorField
{
    Code,
    Name,
    Password,
    State,
    Question,
    Answer
};

struct OperatorFault
{
    OperatorField field;
    QString message;
};

/// The actions of the operator manager that the rules govern.
enum class OperatorAction
{
    Edit,
    Delete,
    SaveRights,
    SelectAll,
    ClearAll
};

/// Operators (ZLUSERINFO) and their rights (ZlUserModule). Passwords and answers are stored
/// as Argon2id hashes; the built-in administrator is the operator whose code is "admin".
namespace operators {

/// Whether a code names the built-in administrator (letter case ignored).
bool isAdminCode(const QString& code);

/// The refusal text of an action of the logged-in operator `acting` on the operator
/// `selected` (empty when none is selected), or nothing when the action is allowed.
/// Only the built-in administrator may save rights, his own rights cannot be changed.
std::optional<QString> refusal(OperatorAction action, const QString& acting, const QString& selected);

/// Characters a password may hold: digits, Latin letters and "!._~".
bool isPasswordChar(QChar c);

/// All operators in the database's order. Throws fb::DbError.
std::vector<OperatorRow> list(fb::Connection& connection);

/// One operator by code; nothing when there is none. Throws fb::DbError.
std::optional<OperatorRow> find(fb::Connection& connection, const QString& code);

/// Employees in use an operator can be named after: (EMPCODE, EMPNAME) by code. Throws fb::DbError.
std::vector<std::pair<QString, QString>> employeesInUse(fb::Connection& connection);

/// The first fault of the dialog's input, in the order the dialog checks them; nothing when
/// the input may be saved. Reads ZLUSERINFO for the existence check when adding.
std::optional<OperatorFault> check(fb::Connection& connection, const OperatorForm& form, bool adding);

/// Adds the operator and one withheld right per row of ZlFunModule, in one transaction.
/// Throws fb::DbError (nothing is written then).
void add(fb::Connection& connection, const OperatorForm& form);

/// Replaces name, state and note of the operator form.code; a blank password, question or
/// answer keeps the stored one. Throws fb::DbError.
void edit(fb::Connection& connection, const OperatorForm& form);

/// Deletes the operator and his rights in one transaction, after the rules allowed the
/// logged-in operator `acting` to do so (Refusal otherwise). Throws fb::DbError.
void remove(fb::Connection& connection, const QString& acting, const QString& code);

/// The operator's rights ordered by UpKey (then MainKey), so parents come before children.
std::vector<OperatorRight> rights(fb::Connection& connection, const QString& code);

/// Stores granted (true) or withheld (false) per MainKey for the operator, as one batch in one
/// transaction, after the rules allowed `acting` to do so (Refusal otherwise). Throws fb::DbError.
void saveRights(fb::Connection& connection, const QString& acting, const QString& code,
                const std::vector<std::pair<int, bool>>& rights);

} // namespace operators
} // namespace hemu::core
