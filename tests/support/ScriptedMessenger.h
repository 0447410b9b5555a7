#pragma once

#include <deque>
#include <vector>

#include <QString>
#include <QStringList>

#include "common/Messenger.h"

namespace hemu::test {

/// A messenger for tests: installs itself for its lifetime, records every message with its
/// caption and answers AskYesNo from a queue the test fills beforehand. A question with an
/// empty queue fails the running test and answers "否".
class ScriptedMessenger final : public Messenger
{
public:
    enum class Kind
    {
        Tip,
        Warning,
        Error,
        Question,
        Notice
    };

    struct Message
    {
        Kind kind;
        QString text;
        QString caption;
    };

    ScriptedMessenger();
    ~ScriptedMessenger() override;
    ScriptedMessenger(const ScriptedMessenger&) = delete;
    ScriptedMessenger& operator=(const ScriptedMessenger&) = delete;

    /// Queues the answers of the next AskYesNo calls (true = "是").
    void answer(bool yes) { m_answers.push_back(yes); }
    void answers(std::initializer_list<bool> yes) { m_answers.insert(m_answers.end(), yes); }
    /// Answers still waiting for a question.
    int pendingAnswers() const { return int(m_answers.size()); }

    const std::vector<Message>& messages() const { return m_messages; }
    /// Texts of all messages in order.
    QStringList texts() const;
    /// The last message; a Tip with empty text when nothing was shown.
    Message last() const;
    /// True when some message of this kind had exactly this text.
    bool saw(Kind kind, const QString& text) const;
    void clear() { m_messages.clear(); }

    /// Every text passed to the progress window (begin and setText), in order.
    const QStringList& progressTexts() const { return m_progressTexts; }
    /// Nesting depth of the progress window right now (0 when closed).
    int progressDepth() const { return m_progressDepth; }

    void showTip(const QString& message, const QString& title) override;
    void showWarning(const QString& message, const QString& title) override;
    void showError(const QString& message, const QString& title) override;
    bool askYesNo(const QString& message, const QString& title) override;
    void showNotice(const QString& message, const QString& title) override;
    void beginProgress(const QString& text) override;
    void setProgressText(const QString& text) override;
    void endProgress() override;

private:
    Messenger* m_previous = nullptr;
    std::deque<bool> m_answers;
    std::vector<Message> m_messages;
    QStringList m_progressTexts;
    int m_progressDepth = 0;
};

/// Readable name of a message kind, for test output.
const char* kindName(ScriptedMessenger::Kind kind);

} // namespace hemu::test
