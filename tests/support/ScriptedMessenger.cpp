/*
 * A Messenger for tests that keeps every message's kind, text and caption in call order, answers
 * questions from a queue of booleans, and counts how deeply progress windows are nested.
 * Construction installs it and destruction puts the previous messenger back, so instances must be
 * destroyed in the reverse order of their creation.
 */
#include "support/ScriptedMessenger.h"

#include <gtest/gtest.h>

namespace hemu::test {

// installMessenger returns the messenger it replaces; that one is kept to restore later.
ScriptedMessenger::ScriptedMessenger() : m_previous(installMessenger(this)) {}

ScriptedMessenger::~ScriptedMessenger()
{
    installMessenger(m_previous);
}

QStringList ScriptedMessenger::texts() const
{
    QStringList out;
    for (const Message& m : m_messages)
        out << m.text;
    return out;
}

ScriptedMessenger::Message ScriptedMessenger::last() const
{
    // When nothing was shown, this returns a Tip with empty text and caption, so callers can read
    // .kind and .text without checking first.
    if (m_messages.empty())
        return {Kind::Tip, {}, {}};
    return m_messages.back();
}

bool ScriptedMessenger::saw(Kind kind, const QString& text) const
{
    // Linear scan over all messages; kind and text must both match exactly.
    for (const Message& m : m_messages) {
        if (m.kind == kind && m.text == text)
            return true;
    }
    return false;
}

void ScriptedMessenger::showTip(const QString& message, const QString& title)
{
    m_messages.push_back({Kind::Tip, message, title});
}

void ScriptedMessenger::showWarning(const QString& message, const QString& title)
{
    m_messages.push_back({Kind::Warning, message, title});
}

void ScriptedMessenger::showError(const QString& message, const QString& title)
{
    m_messages.push_back({Kind::Error, message, title});
}

bool ScriptedMessenger::askYesNo(const QString& message, const QString& title)
{
    // The question is recorded before the queue is consulted, so it appears in messages() even
    // when unexpected.
    m_messages.push_back({Kind::Question, message, title});
    if (m_answers.empty()) {
        // An empty queue fails the running test and answers no.
        ADD_FAILURE() << "unexpected question: " << message.toStdString();
        return false;
    }
    // Answers are used first in, first out, in the order the test queued them.
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

void ScriptedMessenger::showNotice(const QString& message, const QString& title)
{
    m_messages.push_back({Kind::Notice, message, title});
}

void ScriptedMessenger::beginProgress(const QString& text)
{
    ++m_progressDepth;
    m_progressTexts << text;
}

void ScriptedMessenger::setProgressText(const QString& text)
{
    m_progressTexts << text;
}

void ScriptedMessenger::endProgress()
{
    // An unmatched end fails the test instead of letting the depth go below zero.
    if (m_progressDepth == 0) {
        ADD_FAILURE() << "progress window closed more often than opened";
        return;
    }
    --m_progressDepth;
}

// Names of the messenger calls, for test output. "?" covers values outside the enum.
const char* kindName(ScriptedMessenger::Kind kind)
{
    switch (kind) {
    case ScriptedMessenger::Kind::Tip:
        return "ShowTip";
    case ScriptedMessenger::Kind::Warning:
        return "ShowWarning";
    case ScriptedMessenger::Kind::Error:
        return "ShowError";
    case ScriptedMessenger::Kind::Question:
        return "AskYesNo";
    case ScriptedMessenger::Kind::Notice:
        return "ShowNotice";
    }
    return "?";
}

} // namespace hemu::test
