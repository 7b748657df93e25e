#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Starts this test program again as a helper process: the disabled case ReliabilityChild.DISABLED_Run does the
// work named in TRELLON_RELIABILITY_CHILD and prints its progress one line at a time.
inline void startChild(QProcess& child, const QString& mode, const QProcessEnvironment& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TRELLON_RELIABILITY_CHILD", mode);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ReliabilityChild.DISABLED_Run", "--gtest_also_run_disabled_tests"});
}

// Lines of a child's output that start with the prefix, without it.
inline QStringList linesWith(const QByteArray& output, const QString& prefix) {
    QStringList found;
    for (const QString& line : QString::fromUtf8(output).split('\n')) {
        if (line.startsWith(prefix)) found << line.mid(prefix.size()).trimmed();
    }
    return found;
}
