/*
 * Queues actions, scripts the fake server's replies, flushes, and then checks what is still
 * queued, how often each id arrived, what was logged and what the user was told. The replies cover
 * unreadable entries, refusals up to the retry limit, batches that are too large and failed
 * uploads. Replies held back by a gate let a test act in the middle of a flush, to end the session
 * or to start a second service on the same store. Refusal notices reach the fixture through a
 * callback set on the service class, which has to be removed after each test.
 */
#include "tests/core/offline/offline_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

class SyncReplyTest : public OfflineTest {
protected:
    void SetUp() override {
        OfflineTest::SetUp();
        // The callback is set on the class and not on one service, so it also serves services that
        // a test creates itself. It captures this fixture.
        SyncService::setRefusalNotice([this](const QString& text, const SessionTicket& session) {
            notices << text;
            sessions.push_back(session);
        });
    }
    void TearDown() override {
        // The callback points into this fixture object, so it must be gone before the object is
        // destroyed; a later refusal would otherwise write to freed memory.
        SyncService::setRefusalNotice(nullptr);
        OfflineTest::TearDown();
    }

    // Both lists grow together: sessions[i] is the ticket that came with notices[i].
    QStringList notices;
    std::vector<SessionTicket> sessions;
};

// Each entry of a batch reply stands on its own.
TEST_F(SyncReplyTest, EveryEntryOfAReplyIsReadOnItsOwn) {
    // left names the ids still queued after two flushes, and report is a part of the text that
    // must be logged. In the last case the entry is well formed, but its id was not sent, so all
    // three actions stay.
    const struct {
        const char* name;
        // Builds the reply's entries from the ids sent.
        std::function<json(const std::vector<QString>&)> entries;
        std::vector<QString> left;
        const char* report;
    } cases[] = {
        {"one entry with an id that is no text",
         [](const std::vector<QString>& ids) {
             // The numeric id cannot be matched to an action, but the three good entries after it
             // still count, so the queue empties and one entry is reported.
             json out = json::array({{{"id", 12345}, {"success", true}}});
             for (const QString& id : ids) out.push_back({{"id", id.toStdString()}, {"success", true}});
             return out;
         },
         {}, "1 entries of a sync reply could not be read and confirm nothing; the first: {\"id\":12345"},
        {"entries that are no object or lack their success flag",
         [](const std::vector<QString>& ids) {
             // The bare "x" and the entry for a-0 without a success flag make two unreadable
             // entries. a-1 and a-2 are confirmed, so only a-0 stays queued.
             json out = json::array({"x", {{"id", ids[0].toStdString()}}});
             for (std::size_t i = 1; i < ids.size(); ++i) out.push_back({{"id", ids[i].toStdString()}, {"success", true}});
             return out;
         },
         {"a-0"}, "2 entries of a sync reply could not be read"},
        {"a reply that confirms none of the ids sent",
         [](const std::vector<QString>&) { return json::array({{{"id", "other"}, {"success", true}}}); },
         {"a-0", "a-1", "a-2"}, "a sync reply confirmed none of the 3 offline actions sent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the ids a-0 to a-2, so actions and requests left from the case before
        // would spoil the arrival counts.
        queue().clear();
        server->clearRequests();
        for (int i = 0; i < 3; ++i) addAction(QString("a-%1").arg(i), 2, i);
        server->route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
            return FakeResponse::json(200, {{"status", "success"}, {"data", c.entries(idsOf(request))}});
        });
        LogCapture log;

        // The second flush shows what is sent again: an id that is left arrives twice, a confirmed
        // one only once.
        flush();
        flush();

        EXPECT_EQ(queuedIds(), c.left);
        // What a reply confirmed is never sent again; what it did not is.
        for (const auto& [id, times] : arrivals())
            EXPECT_EQ(times, std::count(c.left.begin(), c.left.end(), id) ? 2 : 1) << id.toStdString();
        EXPECT_TRUE(reported(log).contains(c.report)) << reported(log).toStdString();
    }
}

TEST_F(SyncReplyTest, AnActionTheServerRefusesCountsItsTriesAndAtItsLimitIsKeptMarkedReportedAndToldOnce) {
    // At 3019 characters the reason is longer than the 2000 that are kept with the action, so the
    // cut is tested too.
    const QString longReason = "validation failed: " + QString(3000, 'x');
    addAction("refused", 2, 0);
    addAction("fine", 2, 1);
    server->route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
        json out = json::array();
        for (const QString& id : idsOf(request)) {
            if (id == "refused") {
                out.push_back({{"id", "refused"}, {"success", false}, {"error", longReason.toStdString()}});
            } else {
                out.push_back({{"id", id.toStdString()}, {"success", true}});
            }
        }
        return FakeResponse::json(200, {{"status", "success"}, {"data", out}});
    });
    LogCapture log;

    // Each flush is one refused try. After four the action is one short of its limit of five, so
    // it is still pending and nobody has been told.
    for (int run = 1; run <= 4; ++run) flush();
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].retryCount, 4);
    EXPECT_EQ(queued()[0].status, SyncStatus::pending);
    EXPECT_TRUE(notices.isEmpty());

    // The first of these flushes is the fifth try, which marks the action as failed and sends the
    // notice. The second must neither send the action nor tell the user again.
    flush();
    flush();
    EXPECT_EQ(arrivals()["refused"], 5);
    EXPECT_EQ(arrivals()["fine"], 1);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].status, SyncStatus::failed);
    EXPECT_EQ(queued()[0].retryCount, 5);
    EXPECT_EQ(queued()[0].failure->size(), 2000);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("The server refused your new lead saved offline, and it will not be sent again: "
                                      "validation failed: xxx"));
    // The notice carries the shortened reason: at most 2000 characters plus its opening sentence.
    EXPECT_LT(notices[0].size(), 2200);
    EXPECT_TRUE(sessions[0].holds()) << "told in the session that flushed";
    EXPECT_TRUE(reported(log).contains("Queued JSON action refused for leads/ was refused by the server 5 times and "
                                       "is no longer sent; it is kept with its files: validation failed: "))
        << reported(log).toStdString();
}

// A refusal whose reply lands after the session that sent it has ended is no news for whoever is signed in then:
// it is told to its account, once, at the next flush of that account's own session.
TEST_F(SyncReplyTest, ARefusalLandingAfterItsSessionEndedIsToldInTheAccountsNextSession) {
    addAction("refused", 2, 0);
    auto gate = std::make_shared<ReplyGate>();
    gate->open();
    // The gate is captured by reference, so replies made after the variable is given a new gate
    // wait on that one. The first gate is already open and lets four refusals through at once.
    server->route("POST", "mobile/sync/", [&](const RecordedRequest&) {
        const json refusal = json::array({{{"id", "refused"}, {"success", false}, {"error", "closed clinic"}}});
        return FakeResponse::json(200, {{"status", "success"}, {"data", refusal}}).heldBy(gate);
    });
    for (int run = 1; run <= 4; ++run) flush();
    ASSERT_TRUE(notices.isEmpty());

    // The last try's reply is held; the session ends while it is on its way.
    gate = std::make_shared<ReplyGate>();
    const size_t before = server->requestsTo("POST", "mobile/sync/").size();
    // The task is kept and not waited for, so that the test can go on while the flush is waiting
    // for its reply.
    QCoro::Task<void> flushing = sync().flush();
    // The fifth request must have reached the server before the session ends; otherwise the test
    // would cover a session that ended before sending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requestsTo("POST", "mobile/sync/").size() > before; }, 10000));
    sessionGeneration::advance();
    gate->open();
    QCoro::waitFor(std::move(flushing));
    // The refusal has landed and used up the last try, but the session that sent it no longer
    // holds, so the notice is put off.
    EXPECT_TRUE(notices.isEmpty());

    // The first flush tells the refusal in the new session and the second shows that it is told
    // once. Arrivals stay at 5, so telling it does not send the action again.
    flush();
    flush();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(sessions[0].holds());
    EXPECT_EQ(arrivals()["refused"], 5);
}

// A server that takes at most 40 actions a request: the batch halves until one passes, and grows back after
// batches that pass; every action arrives once, in far fewer posts than one per action.
TEST_F(SyncReplyTest, ABatchTheServerRefusesAsTooLargeIsHalvedUntilOnePasses) {
    constexpr int total = 600;
    // Ids are padded to four digits, as in n-0007, so their text order is also their number order.
    for (int i = 0; i < total; ++i) addAction(QString("n-%1").arg(i, 4, 10, QChar('0')), 2, i);
    std::vector<std::size_t> sizes;
    server->route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
        const std::vector<QString> ids = idsOf(request);
        sizes.push_back(ids.size());
        if (ids.size() > 40) return FakeResponse::json(413, {{"detail", "Request body too large"}});
        return confirming(ids);
    });

    flush();

    EXPECT_TRUE(queue().isEmpty());
    // Halving uses whole numbers: 250, 125 and 62 are above 40 and refused, and 31 passes. The
    // size then doubles to 62 after that one pass, is refused, and falls back to 31.
    const std::vector<std::size_t> firstTries{250, 125, 62, 31, 62, 31};
    // Stops the test here if there are too few posts, because the next line reads the first six.
    ASSERT_GT(sizes.size(), firstTries.size());
    EXPECT_EQ(std::vector<std::size_t>(sizes.begin(), sizes.begin() + 6), firstTries);
    // With 600 actions this is 2 * (19 + 1) + 4 = 44 posts: about one refused and one accepted
    // post for each 31 actions, with a few more for the first halvings.
    EXPECT_LE(sizes.size(), 2 * (total / 31 + 1) + 4);
    const std::map<QString, int> seen = arrivals();
    int accepted = 0;
    // Refused posts carry ids too, so plain arrival counts exceed one. Only posts the server
    // accepted are added up; an action sent again after it was confirmed would push the sum above
    // 600.
    for (const RecordedRequest& request : server->requestsTo("POST", "mobile/sync/"))
        if (idsOf(request).size() <= 40) accepted += int(idsOf(request).size());
    EXPECT_EQ(accepted, total);
    EXPECT_EQ(seen.size(), std::size_t(total));
}

TEST_F(SyncReplyTest, AMultipartReplyWhoseEnvelopeSaysErrorIsAFailureAndAFileThatIsGoneIsNotQueued) {
    const QString photo = QDir(m_dir.path()).filePath("photo.jpg");
    {
        // The inner block closes the file, so its bytes are on disk before the service copies it.
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    }
    // Being offline makes the upload go into the queue, where its payload can be read.
    connectivity->setOnline(false);
    QCoro::waitFor(sync().queueMultipart("leads/7/check_in/", {{"notes", "n"}}, {{"photo_proof", photo}}));
    // The payload names the service's own copy of the photo and not the original, so the checks
    // below follow the copy.
    const QString copy = QString::fromStdString(json::parse(queued()[0].payload.toStdString())["files"]["photo_proof"]);
    // Both success codes carry an error envelope, so the HTTP status alone must not count as
    // confirmation.
    for (const int status : {200, 201}) {
        SCOPED_TRACE(status);
        server->route("POST", "leads/7/check_in/",
                      FakeResponse::json(status, {{"status", "error"}, {"message", "upload refused: too dark"}}));
        connectivity->setOnline(true);
        LogCapture log;
        flush();
        ASSERT_EQ(queued().size(), 1u);
        // The action will be tried again, so its copy has to outlive the failure.
        EXPECT_TRUE(QFileInfo::exists(copy));
        EXPECT_TRUE(log.contains("upload refused: too dark"));
    }
    // One counted try for each of the two status codes.
    EXPECT_EQ(queued()[0].retryCount, 2);

    // A named file that does not exist: the caller is told, nothing is queued and no copy is left.
    const int copies = int(QDir(QFileInfo(copy).path()).entryList(QDir::Files).size());
    LogCapture log;
    // catching() hands the exception back as an outcome, so the test can read its text and then
    // check the queue and the folder.
    const Outcome outcome = QCoro::waitFor(catching(
        sync().queueMultipart("leads/7/check_in/", {{"notes", "n"}}, {{"photo_proof", m_dir.path() + "/gone.jpg"}})));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(errorText(outcome.failure).contains("The file to send was not found"), true);
    EXPECT_EQ(queued().size(), 1u);
    // The folder is compared with its count from before the call, because the copy of the earlier
    // check-in is still in it.
    EXPECT_EQ(int(QDir(QFileInfo(copy).path()).entryList(QDir::Files).size()), copies);
}

// Two services on one store, as two processes of the app would have: while one flushes, the other sends nothing.
TEST_F(SyncReplyTest, WhileOneServiceFlushesAStoreAnotherOnTheSameStoreSendsNothing) {
    for (int i = 0; i < 5; ++i) addAction(QString("x-%1").arg(i), 2, i);
    const auto gate = std::make_shared<ReplyGate>();
    server->route("POST", "mobile/sync/",
                  [gate](const RecordedRequest& request) { return confirming(idsOf(request)).heldBy(gate); });
    // The second store opens the same directory but shares no objects with the first, so it needs
    // its own adapters to read the queued actions. They are registered before the box is opened.
    LocalStore other(m_dir.path());
    QCoro::waitFor(other.init());
    registerSyncRecordAdapters(other);
    other.openBox("sync_queue");
    const auto second = SyncService::create(client, connectivity, &other);

    auto first = sync().flush();
    // Once the request is at the server, the first flush is under way and waits at the gate, so
    // the second service meets a queue that is in use.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requests().size() == 1; }, 5000));
    LogCapture log;
    QCoro::waitFor(second->flush());
    EXPECT_TRUE(log.contains("Another process of the app is sending this offline queue"));
    gate->open();
    QCoro::waitFor(std::move(first));

    // The lock is free again: the second one now finds nothing left to send.
    QCoro::waitFor(second->flush());
    // The second store opened its box while the five actions were still queued. The count staying
    // at 1 shows that it does not send them from that older view.
    EXPECT_EQ(server->requests().size(), 1u);
    for (const auto& [id, times] : arrivals()) EXPECT_EQ(times, 1) << id.toStdString();
    EXPECT_TRUE(queue().isEmpty());
}

}  // namespace
