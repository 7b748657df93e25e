#include "core/offline/sync_record_adapters.h"
#include "core/storage/local_store.h"
#include "tests/reliability/child_process.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// A writer killed at any moment loses no write that had returned, and leaves a store that opens and checks.
TEST(QueueDurability, EveryReturnedWriteSurvivesAKill) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env;
    env.insert("TRELLON_CHILD_STORE_DIR", dir.path());
    QStringList returned;
    QRandomGenerator random(20240501);

    for (int run = 0; run < 32; ++run) {
        SCOPED_TRACE(run);
        QProcess child;
        startChild(child, "write", env);
        QByteArray output;
        // Kill after a random number of returned writes; the next write is then somewhere on its way.
        const int after = random.bounded(0, 40);
        const bool reached = QTest::qWaitFor(
            [&] {
                output += child.readAllStandardOutput();
                return output.contains("READY") && output.count("ID ") >= after;
            },
            20000);
        ASSERT_TRUE(reached) << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        output += child.readAllStandardOutput();
        returned += linesWith(output, "ID ");

        LocalStore store(dir.path());
        QCoro::waitFor(store.init());
        EXPECT_EQ(store.integrityCheck(), QStringList{"ok"});
        registerSyncRecordAdapters(store);
        std::map<QString, int> seen;
        for (const auto& [key, value] : store.openBox("sync_queue")->entries()) ++seen[value.as<SyncAction>()->id];
        for (const QString& id : returned) ASSERT_EQ(seen[id], 1) << id.toStdString();
        // The store was never replaced: a fresh one would have lost the earlier runs.
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.unreadable-*"}).isEmpty());
    }
    EXPECT_GT(returned.size(), 100);
}

}  // namespace
