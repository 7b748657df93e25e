#include "tests/core/offline/offline_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

namespace {

class SyncAnswerTest : public OfflineTest {
protected:
    void SetUp() override {
        OfflineTest::SetUp();
        SyncService::setRefusalNotice([this](const QString& text, const SessionTicket& session) {
            if (session.holds()) notices << text;
        });
    }
    void TearDown() override {
        SyncService::setRefusalNotice(nullptr);
        OfflineTest::TearDown();
    }

    QString makeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A multipart check-in queued as the user would, with its photo.
    QString queueCheckIn(const QString& lead) {
        const QString photo = makeFile("photo-" + lead + ".jpg", "jpeg-bytes");
        return QCoro::waitFor(sync().queueMultipart("leads/" + lead + "/check_in/", {{"notes", "n"}},
                                                    {{"photo_proof", photo}}));
    }

    // A JSON action with a small limit of tries, as stored.
    QString addLimited(const QString& id, int retryCount, int maxRetries, const char* facility = "Clinic") {
        SyncAction action;
        action.account = accountA.text();
        action.id = id;
        action.endpoint = "leads/";
        action.payload = QString::fromStdString(
            json{{"_is_multipart", false}, {"data", {{"facility_name", facility}}}}.dump());
        action.createdAt = QDateTime::fromSecsSinceEpoch(1714550400);
        action.retryCount = retryCount;
        action.maxRetries = maxRetries;
        queue().add(StoreValue::record(action));
        return id;
    }

    std::optional<SyncAction> queuedById(const QString& id) {
        for (const SyncAction& action : queued())
            if (action.id == id) return action;
        return std::nullopt;
    }

    QStringList notices;
};

// The server's answer as the route gives it.
FakeResponse answerOf(int status) {
    if (status == 0) {
        // The connection goes before the reply is whole.
        FakeResponse cut = FakeResponse::raw(200, "{\"status\"");
        cut.declaredLength = 400;
        return cut;
    }
    if (status == 413) return FakeResponse::json(413, {{"detail", "Request body too large"}});
    return FakeResponse::json(status, {{"status", "error"}, {"message", "lead is closed"}, {"data", nullptr}});
}

// One table of server answers, each given to every send of a batch of three actions (one of them the large one
// a 413 is about) and to a multipart check-in, for five flushes with a limit of three tries: what is sent at each
// flush, what the store keeps and what the user is told.
TEST_F(SyncAnswerTest, EachServerAnswerToABatchAndToAMultipartActionEndsSentOnceOrRefusedAndToldOnce) {
    const struct {
        int status;
        // Sends of the JSON action "big" and of the check-in at each of the five flushes.
        std::vector<int> bigSent;
        std::vector<int> checkInSent;
        // Refused for good after the five flushes (counted at each, failed at the third).
        bool refused;
    } cases[] = {
        {400, {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, true},
        {403, {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, true},
        {404, {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, true},
        {409, {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, true},
        {413, {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, true},
        {422, {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, true},
        // Tried again later, three runs a flush, never counted, never told.
        {429, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, false},
        {500, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, false},
        {503, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, false},
        {0, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        queue().clear();
        server->clearRequests();
        notices.clear();
        service.reset();
        connectivity->setOnline(false);
        // First in the queue's order, so that a batch that fails for later still leaves it its turn.
        const QString checkIn = queueCheckIn("42");
        addLimited("small-1", 0, 3);
        addLimited("big", 0, 3, "Al Noor Clinic");
        addLimited("small-2", 0, 3);
        {
            SyncAction limited = *queuedById(checkIn);
            limited.maxRetries = 3;
            for (const auto& [key, value] : queue().entries())
                if (value.as<SyncAction>()->id == checkIn) queue().put(key, StoreValue::record(limited));
        }
        const QString copy =
            QString::fromStdString(json::parse(queuedById(checkIn)->payload.toStdString())["files"]["photo_proof"]);
        // A batch with "big" in it gets the answer; one without it passes. Whole-batch refusals and 413s alike.
        std::map<QString, int> taken;
        server->route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
            const std::vector<QString> ids = idsOf(request);
            if (std::find(ids.begin(), ids.end(), QString("big")) != ids.end()) return answerOf(c.status);
            for (const QString& id : ids) ++taken[id];
            return confirming(ids);
        });
        server->route("POST", "leads/42/check_in/", [&](const RecordedRequest&) { return answerOf(c.status); });
        connectivity->setOnline(true);

        std::map<QString, int> before;
        std::size_t checkInsBefore = 0;
        for (int run = 0; run < 5; ++run) {
            SCOPED_TRACE(run);
            flush();
            // "big" reaches the server alone once the batch has been halved down to it, or with the others.
            const int bigSends = [&] {
                int sends = 0;
                for (const RecordedRequest& r : server->requestsTo("POST", "mobile/sync/")) {
                    const auto ids = idsOf(r);
                    if (std::find(ids.begin(), ids.end(), QString("big")) != ids.end()) ++sends;
                }
                return sends;
            }();
            const int bigNow = bigSends - before["big-sends"];
            before["big-sends"] = bigSends;
            const std::size_t checkIns = server->requestsTo("POST", "leads/42/check_in/").size();
            if (c.refused) {
                // Halved first: the whole batch of three, then one of two, then "big" alone; later flushes send it
                // alone at once or with a neighbour, but every refused send counts "big" once at most.
                if (c.bigSent[run]) {
                    EXPECT_GE(bigNow, 1);
                } else {
                    EXPECT_EQ(bigNow, 0);
                }
            } else {
                EXPECT_EQ(bigNow, c.bigSent[run]);
            }
            EXPECT_EQ(checkIns - checkInsBefore, std::size_t(c.checkInSent[run]));
            checkInsBefore = checkIns;
            // The small ones are taken once, at the first flush when a refusal lets them pass, never twice.
            for (const auto& [id, times] : taken) EXPECT_EQ(times, 1) << id.toStdString();
            EXPECT_EQ(taken.size(), c.refused ? 2u : 0u);
        }
        // What the store keeps.
        const std::optional<SyncAction> big = queuedById("big");
        const std::optional<SyncAction> visit = queuedById(checkIn);
        ASSERT_TRUE(big && visit);
        EXPECT_EQ(queued().size(), c.refused ? 2u : 4u);
        EXPECT_TRUE(QFileInfo::exists(copy));
        if (c.refused) {
            EXPECT_EQ(big->status, SyncStatus::failed);
            EXPECT_EQ(big->retryCount, 3);
            EXPECT_EQ(visit->status, SyncStatus::failed);
            EXPECT_EQ(visit->retryCount, 3);
            // Told once each, naming the action and with the server's words, never its envelope.
            ASSERT_EQ(notices.size(), 2) << notices.join(" | ").toStdString();
            const QString bigNotice = notices.filter("Al Noor Clinic").value(0);
            const QString visitNotice = notices.filter("lead").filter("42").value(0);
            EXPECT_FALSE(bigNotice.isEmpty()) << notices.join(" | ").toStdString();
            EXPECT_FALSE(visitNotice.isEmpty()) << notices.join(" | ").toStdString();
            for (const QString& notice : notices) {
                EXPECT_FALSE(notice.contains("\"status\"")) << notice.toStdString();
                EXPECT_TRUE(notice.contains(c.status == 413 ? "too large" : "lead is closed")) << notice.toStdString();
            }
        } else {
            EXPECT_EQ(big->status, SyncStatus::pending);
            EXPECT_EQ(big->retryCount, 0);
            EXPECT_EQ(visit->status, SyncStatus::pending);
            EXPECT_EQ(visit->retryCount, 0);
            EXPECT_TRUE(notices.isEmpty());
        }
    }
}

// A stored count of tries at its edges: counters never wrap, and a count outside 0 to the limit is spent.
TEST_F(SyncAnswerTest, TriesCountWithoutWrappingAndACountOutsideItsLimitIsSpent) {
    const struct {
        int count;
        int limit;
        // Sent at the first flush; then what the store holds after the refusal.
        bool sent;
        int countAfter;
        SyncStatus statusAfter;
        bool told;
    } cases[] = {
        {0, 0, true, 1, SyncStatus::failed, true},
        {INT_MAX, INT_MAX, true, INT_MAX, SyncStatus::failed, true},
        {INT_MIN, 1, false, INT_MIN, SyncStatus::failed, false},
        {9, 5, false, 9, SyncStatus::failed, false},
        {3, 5, true, 4, SyncStatus::pending, false},
    };
    server->route("POST", "mobile/sync/", [](const RecordedRequest&) { return answerOf(422); });
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.count).arg(c.limit).toStdString());
        queue().clear();
        server->clearRequests();
        notices.clear();
        addLimited("edge", c.count, c.limit);
        flush();
        EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), c.sent ? 1u : 0u);
        ASSERT_EQ(queued().size(), 1u);
        EXPECT_EQ(queued()[0].retryCount, c.countAfter);
        EXPECT_EQ(queued()[0].status, c.statusAfter);
        EXPECT_EQ(notices.size(), c.told ? 1 : 0);
        // A spent or failed action is not sent again.
        if (c.statusAfter == SyncStatus::failed) {
            flush();
            EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), c.sent ? 1u : 0u);
        }
    }
}

// JSON and multipart actions reach the server in one order: priority, then the order of queueing; a multipart
// action goes in its place between batches. After a 413 at one action the batch size grows back.
TEST_F(SyncAnswerTest, AMixedQueueReachesTheServerInItsOneOrderAndTheBatchGrowsBackAfterA413) {
    connectivity->setOnline(false);
    addAction("open-visit", 2, 0);
    const QString checkIn = queueCheckIn("7");
    addAction("close-visit", 2, 2);
    addAction("urgent", 5, 3);
    addAction("huge", 2, 4);
    for (int i = 0; i < 30; ++i) addAction(QString("s-%1").arg(i, 2, 10, QChar('0')), 2, 5 + i);
    std::vector<QString> order;
    std::vector<std::size_t> sizes;
    server->route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
        const std::vector<QString> ids = idsOf(request);
        sizes.push_back(ids.size());
        if (std::find(ids.begin(), ids.end(), QString("huge")) != ids.end())
            return FakeResponse::json(413, {{"detail", "Request body too large"}});
        for (const QString& id : ids) order.push_back(id);
        return confirming(ids);
    });
    server->route("POST", "leads/7/check_in/", [&](const RecordedRequest&) {
        order.push_back("check-in");
        return FakeResponse::json(201, {{"status", "success"}});
    });
    connectivity->setOnline(true);
    flush();

    std::vector<QString> expected{"urgent", "open-visit", "check-in", "close-visit"};
    for (int i = 0; i < 30; ++i) expected.push_back(QString("s-%1").arg(i, 2, 10, QChar('0')));
    EXPECT_EQ(order, expected);
    EXPECT_EQ(queuedIds(), std::vector<QString>{"huge"});
    EXPECT_EQ(queued()[0].retryCount, 1);
    // "close-visit" and the others: one batch of 32 refused, halved to "huge" alone, then the size doubles
    // after every batch that passes: far fewer posts than one per action.
    EXPECT_LE(server->requestsTo("POST", "mobile/sync/").size(), 14u);
    EXPECT_EQ(sizes.back() > 1, true);
    Q_UNUSED(checkIn);
}

// A queue holding only failed actions and other accounts' ones starts no flush: over two minutes of retry ticks
// no request is made and the keyring is not read.
TEST_F(SyncAnswerTest, AQueueOfOnlyFailedAndOtherAccountsActionsStartsNoFlush) {
    addLimited("failed", 5, 5);
    addAction("theirs", 2, 1, json::object(), accountB);
    server->route("POST", "mobile/sync/", [](const RecordedRequest&) { return answerOf(422); });
    {
        // "failed" refused at its limit.
        SyncAction done = *queuedById("failed");
        done.status = SyncStatus::failed;
        for (const auto& [key, value] : queue().entries())
            if (value.as<SyncAction>()->id == "failed") queue().put(key, StoreValue::record(done));
    }
    {
        // The failed one keeps a file of ten bytes: the start-up report says so.
        SyncAction done = *queuedById("failed");
        const QString file = makeFile("kept.jpg", "0123456789");
        done.payload = QString::fromStdString(
            json{{"_is_multipart", true}, {"data", json::object()}, {"files", {{"photo_proof", file.toStdString()}}}}
                .dump());
        for (const auto& [key, value] : queue().entries())
            if (value.as<SyncAction>()->id == "failed") queue().put(key, StoreValue::record(done));
    }
    LogCapture log;
    sync().setRetryInterval(std::chrono::milliseconds(20));
    sync().startConnectivityWatch();
    EXPECT_TRUE(log.contains("The offline queue keeps 1 actions the server refused for good; their files hold 10 bytes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sync().isSyncing() && log.contains("other accounts wait"); }, 5000));
    keyring->clearCalls();
    // Six ticks: two minutes at the interval of 30 s.
    QTest::qWait(6 * 20 + 40);
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(keyring->calls().empty());
    // A queue write is news: it is sent at once.
    confirmEveryAction();
    QCoro::waitFor(sync().queueJson("leads/", {{"facility_name", "New"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue().count() == 2 && !sync().isSyncing(); }, 5000));
    EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), 1u);
    EXPECT_EQ(batchIds().size(), 1u);
}

// A refusal of an action whose account is not the one signed in when it lands is told to that account at its
// next sign-in, once, and to nobody else.
TEST_F(SyncAnswerTest, ARefusalLandingAfterTheSessionChangedIsToldToItsAccountAtItsNextSignIn) {
    addLimited("late", 0, 1, "Late Clinic");
    const auto gate = std::make_shared<ReplyGate>();
    server->route("POST", "mobile/sync/", [gate](const RecordedRequest&) { return answerOf(400).heldBy(gate); });
    QCoro::Task<void> flushing = sync().flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requests().size() == 1; }, 5000));
    signOut();
    signIn(accountB);
    gate->open();
    QCoro::waitFor(std::move(flushing));
    EXPECT_TRUE(notices.isEmpty());
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].status, SyncStatus::failed);
    flush();
    EXPECT_TRUE(notices.isEmpty()) << "not B's news";

    signOut();
    signIn(accountA);
    flush();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("Late Clinic"));
    flush();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(server->requests().size(), 1u);
}

// A batch held at the server while the account changes: before it is sent, while it is posted and before its
// reply. What was sent runs to its reply and its confirmations stand; nothing is sent under another account or
// twice.
TEST_F(SyncAnswerTest, AFlushWhoseBatchIsHeldWhileTheAccountChangesSendsNothingUnderAnotherOrTwice) {
    const struct {
        const char* name;
        // When the switch happens: while the account and its tokens are read, or with the post at the server.
        bool beforePost;
    } cases[] = {{"while the account is read", true}, {"with the post at the server", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        server->clearRequests();
        service.reset();
        signOut();
        signIn(accountA);
        connectivity->setOnline(false);
        for (int i = 0; i < 3; ++i) addAction(QString("a-%1").arg(i), 2, i);
        const QString checkIn = queueCheckIn("9");
        connectivity->setOnline(true);
        const auto gate = std::make_shared<ReplyGate>();
        server->route("POST", "mobile/sync/",
                      [gate](const RecordedRequest& request) { return confirming(idsOf(request)).heldBy(gate); });
        server->route("POST", "leads/9/check_in/", FakeResponse::json(201, {{"status", "success"}}));
        if (c.beforePost) {
            // The session ends while the flush reads the account and its tokens.
            keyring->setHangReads(true);
            QCoro::Task<void> flushing = sync().flush();
            ASSERT_TRUE(QTest::qWaitFor([&] { return keyring->hungCount() > 0; }, 5000));
            signOut();
            signIn(accountB);
            keyring->setHangReads(false);
            keyring->releaseHung();
            gate->open();
            QCoro::waitFor(std::move(flushing));
            EXPECT_TRUE(server->requests().empty());
            EXPECT_EQ(queued().size(), 4u);
        } else {
            QCoro::Task<void> flushing = sync().flush();
            ASSERT_TRUE(QTest::qWaitFor([&] { return server->requests().size() == 1; }, 5000));
            signOut();
            signIn(accountB);
            gate->open();
            QCoro::waitFor(std::move(flushing));
            // The batch went under A's token and its confirmations were written; the check-in waits for A.
            const auto posts = server->requestsTo("POST", "mobile/sync/");
            ASSERT_EQ(posts.size(), 1u);
            EXPECT_EQ(posts[0].header("Authorization"), "Bearer access-user-a");
            EXPECT_TRUE(server->requestsTo("POST", "leads/9/check_in/").empty());
            EXPECT_EQ(queuedIds(), std::vector<QString>{checkIn});
        }
        // B's flush sends none of A's; A's own next flush sends what is left, once.
        flush();
        EXPECT_LE(server->requests().size(), c.beforePost ? 0u : 1u);
        signOut();
        signIn(accountA);
        gate->open();
        flush();
        for (const RecordedRequest& request : server->requests())
            EXPECT_EQ(request.header("Authorization"), "Bearer access-user-a");
        for (const auto& [id, times] : arrivals()) EXPECT_EQ(times, 1) << id.toStdString();
        EXPECT_EQ(server->requestsTo("POST", "leads/9/check_in/").size(), 1u);
        EXPECT_TRUE(queue().isEmpty());
    }
}

// A queue write started under A that ends after A signed out (and B signed in) is A's, and is sent only under
// A's session; a write whose owner is not known queues nothing.
TEST_F(SyncAnswerTest, AQueueWriteStartedUnderAAndFinishedAfterTheSignOutIsAs) {
    connectivity->setOnline(false);
    const QueueOwner pressed = QueueOwner::now();
    signOut();
    signIn(accountB);
    QCoro::waitFor(sync().queueJson(pressed, "leads/", {{"facility_name", "A's lead"}}));
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].account, accountA.text());

    // Pressed while nobody was signed in: nothing is queued, and the caller is told.
    signOut();
    const QueueOwner nobody = QueueOwner::now();
    sessionGeneration::advance();
    signIn(accountB);
    const Outcome outcome = QCoro::waitFor(catching(sync().queueJson(nobody, "leads/", {{"facility_name", "x"}})));
    EXPECT_TRUE(outcome.failure);
    EXPECT_EQ(queued().size(), 1u);

    connectivity->setOnline(true);
    confirmEveryAction();
    flush();
    EXPECT_TRUE(server->requests().empty()) << "B sends none of A's";
    signOut();
    signIn(accountA);
    flush();
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].header("Authorization"), "Bearer access-user-a");
    EXPECT_TRUE(queue().isEmpty());
}

// An upload already at the server when its user signs out runs to its reply: its confirmation is kept, its row
// and its copy are deleted, and it is not sent again; nothing of it is told to the next account.
TEST_F(SyncAnswerTest, AnUploadAtTheServerWhenTheUserSignsOutRunsToItsReplyAndIsNotSentAgain) {
    connectivity->setOnline(false);
    const QString checkIn = queueCheckIn("5");
    const QString copy =
        QString::fromStdString(json::parse(queuedById(checkIn)->payload.toStdString())["files"]["photo_proof"]);
    const auto gate = std::make_shared<ReplyGate>();
    server->route("POST", "leads/5/check_in/",
                  [gate](const RecordedRequest&) { return FakeResponse::json(201, {{"status", "success"}}).heldBy(gate); });
    connectivity->setOnline(true);
    QCoro::Task<void> flushing = sync().flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requests().size() == 1; }, 5000));
    signOut();
    signIn(accountB);
    gate->open();
    QCoro::waitFor(std::move(flushing));
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
    signOut();
    signIn(accountA);
    flush();
    EXPECT_EQ(server->requestsTo("POST", "leads/5/check_in/").size(), 1u);
    EXPECT_EQ(server->requests()[0].header("Authorization"), "Bearer access-user-a");
    EXPECT_TRUE(notices.isEmpty());
}

// A refusal that quotes the request back names no secret: the bearer token and the signature are struck from
// the notice, the stored reason and the log.
TEST_F(SyncAnswerTest, ARefusalQuotingTheTokenAndSignatureKeepsThemOutOfTheNoticeStoreAndLog) {
    addLimited("quoted", 0, 1, "Quoted Clinic");
    server->route("POST", "mobile/sync/", [](const RecordedRequest& request) {
        const std::string quote = "token Bearer access-user-a signature " +
                                  request.header("X-Request-Signature").toStdString() + " not accepted";
        return FakeResponse::json(400, {{"status", "error"}, {"message", quote}, {"data", nullptr}});
    });
    LogCapture log;
    flush();
    const QByteArray signature = server->requests().at(0).header("X-Request-Signature");
    ASSERT_EQ(signature.size(), 64);
    ASSERT_EQ(notices.size(), 1);
    const QString stored = queued()[0].failure.value_or(QString());
    for (const QString& text : {notices[0], stored, reported(log)}) {
        EXPECT_FALSE(text.contains("access-user-a")) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromLatin1(signature))) << text.toStdString();
        EXPECT_TRUE(text.contains("not accepted")) << text.toStdString();
    }
}

}  // namespace
