#pragma once

#include <QDialog>

class QPlainTextEdit;
class QRadioButton;
class QTableView;

namespace hemu::ui {

class ResultSetModel;

/// The SQL tool (TfrmSQL, "SQL脚本维护工具"): runs a statement typed by the operator on the
/// open account set, as a query whose rows fill the grid or as an update committed at once.
/// Who may open it is governed by the right on mmSQL.
class SqlToolDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SqlToolDialog)

public:
    explicit SqlToolDialog(QWidget* parent = nullptr);

    /// "执行" in the chosen mode.
    void execute();
    /// Loads a .sql or .txt file into the memo (UTF-8, or GBK as written on Windows).
    bool loadFile(const QString& path);
    void setQueryMode(bool query);

    QPlainTextEdit* memo() const { return m_memo; }
    QTableView* grid() const { return m_grid; }
    ResultSetModel* model() const { return m_model; }

private:
    void chooseFile();

    QPlainTextEdit* m_memo = nullptr;
    QRadioButton* m_query = nullptr;
    QRadioButton* m_update = nullptr;
    QTableView* m_grid = nullptr;
    ResultSetModel* m_model = nullptr;
};

} // namespace hemu::ui
