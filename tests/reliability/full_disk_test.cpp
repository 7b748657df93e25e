#include "core/network/api_client.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/storage/local_store.h"
#include "core/storage/session_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/log_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <map>

namespace {

using json = nlohmann::ordered_json;

// A disk that fills up after start-up: a small tmpfs of its own filled with one file, or, where this process may
// not mount, a limit on the size of the files it writes.
class FullDisk {
public:
    enum class Kind { tmpfs, fileSizeLimit };

    FullDisk(Kind kind, QString folder) : m_kind(kind), m_folder(std::move(folder)) {
        QDir().mkpath(m_folder);
        if (m_kind == Kind::tmpfs)
            m_ready = ::mount("tmpfs", m_folder.toUtf8().constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") == 0;
        else
            m_ready = true;
    }
    ~FullDisk() {
        empty();
        if (m_kind == Kind::tmpfs && m_ready) ::umount2(m_folder.toUtf8().constData(), MNT_DETACH);
    }
    bool ready() const { return m_ready; }

    void fill() {
        if (m_kind == Kind::tmpfs) {
            const int fd = ::open(filler().toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(fd, 0);
            const QByteArray page(4096, 'f');
            while (::write(fd, page.constData(), page.size()) == page.size()) {
            }
            ::close(fd);
            return;
        }
        // No file may grow past the WAL's present end: the next commit cannot be written.
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = rlim_t(QFileInfo(m_folder + "/" + LocalStore::fileName() + "-wal").size());
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        m_limited = true;
    }

    void empty() {
        if (m_kind == Kind::tmpfs) QFile::remove(filler());
        if (m_limited) ::setrlimit(RLIMIT_FSIZE, &m_old);
        m_limited = false;
    }

private:
    QString filler() const { return m_folder + "/filler"; }

    Kind m_kind;
    QString m_folder;
    bool m_ready = false;
    bool m_limited = false;
    rlimit m_old{};
};

// With the disk full after start-up every deletion of a confirmed action fails, and the process ends before
// there is room again. Each action still reaches the server once, also after the restart, and leaves the queue
// with its buffered file once there is room.
TEST(FullDisk, EachConfirmedActionArrivesOnceAcrossARestartAndLeavesTheQueueLater) {
    const struct {
        const char* name;
        FullDisk::Kind kind;
    } cases[] = {
        {"tmpfs filled up", FullDisk::Kind::tmpfs},
        {"file size limit", FullDisk::Kind::fileSizeLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        FullDisk disk(c.kind, base.filePath("disk"));
        if (!disk.ready()) {
            std::printf("[ SKIPPED  ] %s: this process may not mount a tmpfs\n", c.name);
            continue;
        }
        SecureStorage::install(InMemorySecureStorage::signedIn());
        SessionStore::instance().resetMemoryForTesting();
        const auto clock = FakeClock::install();
        {
            FakeRestService server;
            std::map<QString, int> arrived;
            server.route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
                const json body = request.json();
                for (const json& action : body["actions"]) ++arrived[QString::fromStdString(action["id"])];
                return FakeResponse::confirmingEveryAction(request);
            });
            server.route("POST", "leads/7/check_in/", [&](const RecordedRequest&) {
                ++arrived["check-in"];
                return FakeResponse::json(201, {{"status", "success"}});
            });
            ApiClientOptions options;
            options.serverOrigin = server.origin();
            options.signingSecret = "full-disk-secret";
            const auto connectivity = std::make_shared<FakeConnectivity>(false);
            // One run of the process: its own store and service over the same folder.
            struct Run {
                std::unique_ptr<LocalStore> store;
                std::shared_ptr<SyncService> sync;
            };
            const auto start = [&] {
                Run run{std::make_unique<LocalStore>(base.filePath("disk")), nullptr};
                QCoro::waitFor(run.store->init());
                registerSyncRecordAdapters(*run.store);
                run.store->openBox("sync_queue");
                run.sync = SyncService::create(std::make_shared<ApiClient>(options), connectivity, run.store.get());
                return run;
            };

            Run first = start();
            std::vector<QString> ids;
            for (int i = 0; i < 3; ++i) {
                ids.push_back(
                    QCoro::waitFor(first.sync->queueJson("leads/", {{"facility_name", "Clinic " + std::to_string(i)}})));
            }
            const QString photo = base.filePath("disk/photo.jpg");
            {
                QFile file(photo);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("jpeg-bytes");
            }
            QCoro::waitFor(first.sync->queueMultipart("leads/7/check_in/", {{"notes", "Met the pharmacist"}},
                                                      {{"photo_proof", photo}}));
            // The copies of the signed-in account's work are in its own folder.
            const QString buffers =
                QDir(first.sync->bufferFolder()).filePath(QueueAccount{"user-1", std::nullopt, std::nullopt}.folderName());
            const QStringList buffered = QDir(buffers).entryList(QDir::Files);
            ASSERT_EQ(buffered.size(), 1);

            disk.fill();
            connectivity->setOnline(true);
            QCoro::waitFor(first.sync->flush());
            // Every run after the first found nothing left to send.
            QCoro::waitFor(first.sync->flush());
            // The deletions did fail: the disk was full.
            EXPECT_EQ(first.store->box("sync_queue")->count(), 4);
            EXPECT_EQ(server.requestsTo("POST", "mobile/sync/").size(), 1u);
            EXPECT_EQ(server.requestsTo("POST", "leads/7/check_in/").size(), 1u);

            EXPECT_TRUE(QDir(buffers).exists(buffered[0]));

            // The process ends before there is room again; the next one knows what was confirmed.
            first.sync.reset();
            first.store.reset();
            disk.empty();
            Run second = start();
            EXPECT_EQ(second.store->box("sync_queue")->count(), 4);
            QCoro::waitFor(second.sync->flush());
            EXPECT_EQ(server.requestsTo("POST", "mobile/sync/").size(), 1u);
            EXPECT_EQ(server.requestsTo("POST", "leads/7/check_in/").size(), 1u);
            EXPECT_TRUE(second.store->box("sync_queue")->isEmpty());
            EXPECT_FALSE(QDir(buffers).exists(buffered[0]));
            for (const QString& id : ids) EXPECT_EQ(arrived[id], 1) << id.toStdString();
            EXPECT_EQ(arrived["check-in"], 1);
            EXPECT_EQ(arrived.size(), 4u);
            EXPECT_EQ(second.store->integrityCheck(), QStringList{"ok"});
            // Nothing is owed any more: the next start has nothing to delete either.
            EXPECT_TRUE(ConfirmationLedger(QDir(base.filePath("disk")).filePath(SyncService::confirmationsFileName()))
                            .ids()
                            .empty());
        }
        FakeClock::uninstall();
        SecureStorage::install(nullptr);
    }
}

}  // namespace
