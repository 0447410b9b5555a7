/*
 * Rules and storage for operators: the ZLUSERINFO user table and each operator's copy of the
 * rights catalogue in ZlUserModule. refusal decides from the acting and selected codes whether an
 * action may proceed, and remove and saveRights call it themselves before any write, throwing
 * Refusal. check validates a form and returns the first fault together with its field. add creates
 * the user row plus one rights row per ZLFUNMODULE entry, remove deletes both, and each write
 * commits only after all its statements ran.
 */
#include "core/admin/OperatorService.h"

#include "common/PasswordHash.h"
#include "core/admin/Refusal.h"
#include "data/fb/Connection.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core::operators {

namespace {

// The two state texts behind USESTATE: check accepts only these, and add and edit store 1 for
// stateUse() and 0 for anything else.
QString stateUse()
{
    return QStringLiteral("使用");
}
QString stateStop()
{
    return QStringLiteral("停用");
}

// Compares trimmed codes with letter case kept, unlike isAdminCode.
bool sameCode(const QString& a, const QString& b)
{
    return a.trimmed() == b.trimmed();
}

} // namespace

bool isAdminCode(const QString& code)
{
    // " Admin " counts as the built-in administrator, because blanks are dropped and letter case
    // is ignored.
    return code.trimmed().compare(QStringLiteral("admin"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> refusal(OperatorAction action, const QString& acting, const QString& selected)
{
    // Within each action the checks run in order, and the first one that applies chooses the
    // message.
    const bool none = selected.trimmed().isEmpty();
    const bool actingAdmin = isAdminCode(acting);
    const bool selectedAdmin = isAdminCode(selected);
    const bool other = !sameCode(acting, selected);
    switch (action) {
    case OperatorAction::Edit:
        if (none)
            return QStringLiteral("请选中表格中的操作员。");
        if (!actingAdmin && other)
            return QStringLiteral("您不是系统管理员，不能修改其它操作员信息。");
        return std::nullopt;
    // For a non-admin every deletion stops at the second check, whatever is selected; an
    // administrator can never delete the admin account.
    case OperatorAction::Delete:
        if (none)
            return QStringLiteral("请选择一个操作员。");
        if (!actingAdmin)
            return QStringLiteral("不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。");
        if (selectedAdmin)
            return QStringLiteral("系统内置的管理员帐号不能删除。");
        if (!other)
            return QStringLiteral("该操作员目前正在使用中。不能删除。");
        return std::nullopt;
    // A non-admin is always refused here, with the first message for another operator and the
    // second for himself. So only an administrator can store rights, and never for the admin
    // account.
    case OperatorAction::SaveRights:
        if (none)
            return QStringLiteral("请选择一个操作员。");
        if (selectedAdmin)
            return QStringLiteral("当前选中的为系统管理员，不能更改权限。");
        if (!actingAdmin && other)
            return QStringLiteral("您不是系统管理员，不能修改其它操作员信息，请联系管理员来操作。");
        // An operator who may open this window must not grant himself rights.
        if (!actingAdmin)
            return QStringLiteral("您不是系统管理员，不能更改自己的权限，请联系管理员来操作。");
        return std::nullopt;
    // Unlike saving rights, selecting or clearing all is allowed to a non-admin for his own
    // account; the admin account is refused.
    case OperatorAction::SelectAll:
        if (none)
            return QStringLiteral("请选择一个操作员。");
        if (!actingAdmin && other)
            return QStringLiteral("您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。");
        if (selectedAdmin)
            return QStringLiteral("当前选中的为系统管理员，具有最高权限，不需再执行此操作。");
        return std::nullopt;
    case OperatorAction::ClearAll:
        if (none)
            return QStringLiteral("请选择一个操作员。");
        if (!actingAdmin && other)
            return QStringLiteral("您不是管理员，不能更改其它操作员信息，请联系管理员来操作。");
        if (selectedAdmin)
            return QStringLiteral("系统管理员为内置账号，不能修改权限。");
        return std::nullopt;
    }
    return std::nullopt;
}

bool isPasswordChar(QChar c)
{
    // Only ASCII letters, ASCII digits and the four signs below pass; any other character,
    // non-ASCII letters included, is refused.
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    return u == u'!' || u == u'.' || u == u'_' || u == u'~';
}

std::vector<OperatorRow> list(fb::Connection& connection)
{
    const fb::ResultSet rs = fb::select(
        connection, QStringLiteral("SELECT USERCODE, USERNAME, USESTATE, USERNOTE FROM ZLUSERINFO"));
    std::vector<OperatorRow> rows;
    rows.reserve(size_t(rs.size()));
    for (int i = 0; i < rs.size(); ++i) {
        OperatorRow row;
        row.code = rs.value(i, 0).toString().trimmed();
        row.name = rs.value(i, 1).toString().trimmed();
        // An invalid state value reads as 0 instead of going through the conversion.
        row.useState = rs.value(i, 2).isValid() ? rs.value(i, 2).toInt() : 0;
        row.note = rs.value(i, 3).toString().trimmed();
        rows.push_back(row);
    }
    return rows;
}

std::optional<OperatorRow> find(fb::Connection& connection, const QString& code)
{
    const fb::ResultSet rs = fb::select(
        connection,
        QStringLiteral("SELECT USERCODE, USERNAME, USESTATE, USERNOTE FROM ZLUSERINFO WHERE USERCODE=:sCode"),
        {{QStringLiteral("sCode"), code}});
    if (rs.isEmpty())
        return std::nullopt;
    OperatorRow row;
    row.code = rs.value(0, 0).toString().trimmed();
    row.name = rs.value(0, 1).toString().trimmed();
    row.useState = rs.value(0, 2).isValid() ? rs.value(0, 2).toInt() : 0;
    row.note = rs.value(0, 3).toString().trimmed();
    return row;
}

std::vector<std::pair<QString, QString>> employeesInUse(fb::Connection& connection)
{
    const fb::ResultSet rs = fb::select(
        connection,
        QStringLiteral("SELECT EMPCODE, EMPNAME FROM ZLEMPLOYEE WHERE EMPSTATE=TRUE ORDER BY EMPCODE ASC"));
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < rs.size(); ++i)
        out.emplace_back(rs.value(i, 0).toString().trimmed(), rs.value(i, 1).toString().trimmed());
    return out;
}

std::optional<OperatorFault> check(fb::Connection& connection, const OperatorForm& form, bool adding)
{
    // The first failing check is returned with the field to focus, and nothing after it runs, so
    // the database is queried only once every form check has passed.
    const QString code = form.code.trimmed();
    const QString name = form.name.trimmed();
    if (code.isEmpty())
        return OperatorFault{OperatorField::Code, QStringLiteral("操作员编码不能为空。")};
    if (name.isEmpty())
        return OperatorFault{OperatorField::Name, QStringLiteral("请选择操作员。")};
    if (adding) {
        // The recovery question and answer are required only when adding; edit keeps the stored
        // ones when they are left blank.
        if (form.question.trimmed().isEmpty())
            return OperatorFault{OperatorField::Question,
                                 QStringLiteral("请输入密码提示问题，用于找回密码。")};
        if (form.answer.trimmed().isEmpty())
            return OperatorFault{OperatorField::Answer,
                                 QStringLiteral("请输入密码提示问题的回答，用于找回密码。")};
    }
    // Only equality of the two entries is checked here, so an empty password passes when both
    // entries are empty.
    if (form.password.trimmed() != form.password2.trimmed())
        return OperatorFault{OperatorField::Password,
                             QStringLiteral("两次输入的用户密码不一致，请重新输入。")};
    const QString state = form.state.trimmed();
    if (state.isEmpty() || (state != stateUse() && state != stateStop()))
        return OperatorFault{OperatorField::State, QStringLiteral("请选择该用户的状态。")};
    if (state == stateStop() && code == QStringLiteral("admin"))
        return OperatorFault{OperatorField::State, QStringLiteral("系统内置帐号，不能停用。")};
    // Duplicate and reserved codes are tested only for a new operator.
    if (adding) {
        const QVariant n =
            fb::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ZLUSERINFO WHERE USERCODE=:sCode"),
                       {{QStringLiteral("sCode"), code}});
        if (n.toLongLong() > 0)
            return OperatorFault{OperatorField::Code,
                                 QStringLiteral("该操作员的编号已经存在，请选择其它职员作为操作员。")};
        if (isAdminCode(code) || name == QStringLiteral("管理员"))
            return OperatorFault{OperatorField::Name,
                                 QStringLiteral("该名称为内置管理员账号，不能添加，请重新选择。")};
    }
    return std::nullopt;
}

void add(fb::Connection& connection, const OperatorForm& form)
{
    const QString code = form.code.trimmed();
    fb::Transaction tx(connection);
    // The password and the answer are stored as hashSecret's result, not as typed; the question is
    // stored as plain text.
    fb::exec(tx,
             QStringLiteral(
                 "INSERT INTO ZLUSERINFO (USERCODE, USERNAME, USERPASSWORD, USERWENTI, USERDAAN, USERNOTE, "
                 "USESTATE) VALUES (:sCode, :sName, :sPwd, :sWenTi, :sDaan, :sNote, :iState)"),
             {{QStringLiteral("sCode"), code},
              {QStringLiteral("sName"), form.name.trimmed()},
              {QStringLiteral("sPwd"), hashSecret(form.password.trimmed())},
              {QStringLiteral("sWenTi"), form.question.trimmed()},
              {QStringLiteral("sDaan"), hashSecret(form.answer.trimmed())},
              {QStringLiteral("sNote"), form.note.trimmed()},
              {QStringLiteral("iState"), form.state.trimmed() == stateUse() ? 1 : 0}});
    // The catalogue is read inside the same transaction, so the new rights rows match the
    // catalogue at the moment of insertion.
    const fb::ResultSet catalogue = fb::select(
        tx, QStringLiteral("SELECT MAINKEY, UPKEY, MODULEENNAME, MODULECHNAME, IFFORM FROM ZLFUNMODULE"));
    // Prepared once and bound again for each catalogue row. CanPop 0 means a new operator starts
    // with every governed item withheld until rights are saved.
    fb::Query insert(
        tx, QStringLiteral("INSERT INTO ZlUserModule(UserCode, MainKey, UpKey, ModuleEnName, "
                           "ModuleChName, IfForm, CanPop)VALUES(:P1, :P2, :P3, :P4, :P5, :P6, :P7)"));
    for (int i = 0; i < catalogue.size(); ++i) {
        insert.bind(QStringLiteral("P1"), code)
            .bind(QStringLiteral("P2"), catalogue.value(i, 0))
            .bind(QStringLiteral("P3"), catalogue.value(i, 1))
            .bind(QStringLiteral("P4"), catalogue.value(i, 2).toString().trimmed())
            .bind(QStringLiteral("P5"), catalogue.value(i, 3).toString().trimmed())
            .bind(QStringLiteral("P6"), catalogue.value(i, 4))
            .bind(QStringLiteral("P7"), 0);
        insert.execute();
    }
    // The user row and all of its rights rows are committed together, and only after every insert
    // succeeded.
    tx.commit();
}

void edit(fb::Connection& connection, const OperatorForm& form)
{
    // The optional assignments are appended only for non-empty fields, so a blank field keeps the
    // stored value. Editing only the name and note gives SET USERNAME, USESTATE, USERNOTE with the
    // WHERE on USERCODE.
    QString sql = QStringLiteral("UPDATE ZLUSERINFO SET USERNAME=:sName, USESTATE=:iState, USERNOTE=:sNote");
    fb::Params params{{QStringLiteral("sName"), form.name.trimmed()},
                      {QStringLiteral("iState"), form.state.trimmed() == stateUse() ? 1 : 0},
                      {QStringLiteral("sNote"), form.note.trimmed()},
                      {QStringLiteral("sCode"), form.code.trimmed()}};
    if (!form.password.trimmed().isEmpty()) {
        sql += QStringLiteral(", USERPASSWORD=:sPwd");
        params.emplace_back(QStringLiteral("sPwd"), hashSecret(form.password.trimmed()));
    }
    if (!form.question.trimmed().isEmpty()) {
        sql += QStringLiteral(", USERWENTI=:sWenTi");
        params.emplace_back(QStringLiteral("sWenTi"), form.question.trimmed());
    }
    if (!form.answer.trimmed().isEmpty()) {
        sql += QStringLiteral(", USERDAAN=:sDaan");
        params.emplace_back(QStringLiteral("sDaan"), hashSecret(form.answer.trimmed()));
    }
    sql += QStringLiteral(" WHERE USERCODE=:sCode");
    fb::Transaction tx(connection);
    fb::exec(tx, sql, params);
    tx.commit();
}

void remove(fb::Connection& connection, const QString& acting, const QString& code)
{
    // The refusal check runs before a transaction is opened, so a refused delete touches nothing.
    if (const auto why = refusal(OperatorAction::Delete, acting, code))
        throw Refusal(*why);
    fb::Transaction tx(connection);
    const fb::Params p{{QStringLiteral("sUserCode"), code.trimmed()}};
    // The rights rows are deleted before the user row, within one transaction, so no rights rows
    // stay behind for a removed operator.
    fb::exec(tx, QStringLiteral("DELETE FROM ZlUserModule WHERE UserCode=:sUserCode"), p);
    fb::exec(tx, QStringLiteral("DELETE FROM ZLUSERINFO WHERE USERCODE=:sUserCode"), p);
    tx.commit();
}

std::vector<OperatorRight> rights(fb::Connection& connection, const QString& code)
{
    const fb::ResultSet rs =
        fb::select(connection,
                   QStringLiteral("SELECT MAINKEY, UPKEY, MODULEENNAME, MODULECHNAME, IFFORM, "
                                  "CANPOP FROM ZlUserModule WHERE UserCode=:sCode "
                                  "ORDER BY UpKey, MainKey"),
                   {{QStringLiteral("sCode"), code.trimmed()}});
    std::vector<OperatorRight> rows;
    rows.reserve(size_t(rs.size()));
    for (int i = 0; i < rs.size(); ++i) {
        OperatorRight r;
        r.mainKey = rs.value(i, 0).toInt();
        r.upKey = rs.value(i, 1).toInt();
        r.enName = rs.value(i, 2).toString().trimmed();
        r.chName = rs.value(i, 3).toString().trimmed();
        r.ifForm = rs.value(i, 4).toInt();
        // Only a stored 1 counts as granted; any other value reads as withheld.
        r.canPop = rs.value(i, 5).toInt() == 1;
        rows.push_back(r);
    }
    return rows;
}

void saveRights(fb::Connection& connection, const QString& acting, const QString& code,
                const std::vector<std::pair<int, bool>>& rights)
{
    // Refused for every non-admin and for the admin account, before anything is written.
    if (const auto why = refusal(OperatorAction::SaveRights, acting, code))
        throw Refusal(*why);
    fb::Transaction tx(connection);
    fb::Query update(tx,
                     QStringLiteral("UPDATE ZLUserModule SET CANPOP=:p1 WHERE MAINKEY=:P2 AND USERCODE=:P3"));
    // Each pair is (MainKey, granted). A key the operator has no row for updates no row.
    for (const auto& [key, granted] : rights) {
        update.bind(QStringLiteral("p1"), granted ? 1 : 0)
            .bind(QStringLiteral("P2"), key)
            .bind(QStringLiteral("P3"), code.trimmed());
        update.execute();
    }
    // All updates are committed together; when one of them throws, commit is never reached.
    tx.commit();
}

} // namespace hemu::core::operators
