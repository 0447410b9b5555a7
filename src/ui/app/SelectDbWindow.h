#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "core/app/AccountSetService.h"
#include "data/Dm.h"

class QPushButton;
class QTableWidget;

namespace hemu::ui {

/// The account-set window (TfrmSelectDB, "账套文件管理"), the first window of a run: lists the
/// catalogue, opens the chosen account set and, in the single-user edition, creates, deletes
/// and re-passwords account sets. It keeps its own catalogue connection while it is open.
class SelectDbWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectDbWindow)

public:
    explicit SelectDbWindow(int dbType, QWidget* parent = nullptr);
    ~SelectDbWindow() override;

    /// Connects the catalogue and loads the list. On failure shows why (and, for the server
    /// editions, their settings window) and returns false: the program then ends.
    bool connectCatalogue();
    /// Reloads the catalogue rows; errors are shown.
    void loadList();

    /// True once an account set was chosen with "登陆当前账套" or a double-click.
    bool canLogin() const { return m_canLogin; }
    /// The chosen account set (name, server data folder, cloud key).
    const AccountSetChoice& choice() const { return m_choice; }

    core::AccountSetService& service() { return *m_service; }
    const std::vector<core::AccountSetRow>& rows() const { return m_rows; }
    /// Selects the row of an account set by name; false when it is not listed.
    bool selectByName(const QString& name);

    void openSelected();
    void newAccountSet();
    void deleteSelected();
    void changePassword();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    const core::AccountSetRow* selectedRow() const;

    std::unique_ptr<core::AccountSetService> m_service;
    std::vector<core::AccountSetRow> m_rows;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_password = nullptr;
    bool m_canLogin = false;
    AccountSetChoice m_choice;
};

} // namespace hemu::ui
